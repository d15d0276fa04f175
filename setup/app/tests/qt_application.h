#pragma once
// The one application object the widget tests need (headless).
#include <QApplication>

namespace setup::test {

inline QApplication& application()
{
    static int argc = 1;
    static char name[] = "setup_app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace setup::test
