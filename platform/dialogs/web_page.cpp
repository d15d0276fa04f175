#include "platform/dialogs/web_page.h"

#include <cstdio>

namespace plat {
namespace {

void defaultHandler(const std::string& url) { std::fprintf(stderr, "[web page] %s\n", url.c_str()); }

WebPageHandler& handler()
{
    static WebPageHandler current = defaultHandler;
    return current;
}

} // namespace

void openWebPage(const std::string& url) { handler()(url); }

WebPageHandler setWebPageHandler(WebPageHandler next)
{
    WebPageHandler previous = std::move(handler());
    handler() = next ? std::move(next) : WebPageHandler(defaultHandler);
    return previous;
}

WebPageRecorder::WebPageRecorder()
{
    previous_ = setWebPageHandler([this](const std::string& url) { pages_.push_back(url); });
}

WebPageRecorder::~WebPageRecorder() { setWebPageHandler(std::move(previous_)); }

} // namespace plat
