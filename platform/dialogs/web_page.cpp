/*
 * Passes each web page to one handler shared by the whole process. A recorder swaps itself in
 * while it lives, so nested recorders must end in reverse order.
 */
#include "platform/dialogs/web_page.h"

#include <cstdio>

namespace plat {
namespace {

void defaultWebPageHandler(const std::string& url) { std::fprintf(stderr, "[web page] %s\n", url.c_str()); }

WebPageHandler& currentWebPageHandler()
{
    static WebPageHandler current = defaultWebPageHandler;
    return current;
}

} // namespace

void openWebPage(const std::string& url) { currentWebPageHandler()(url); }

WebPageHandler setWebPageHandler(WebPageHandler next)
{
    WebPageHandler previous = std::move(currentWebPageHandler());
    // Calling an empty std::function throws, so the default takes its place.
    currentWebPageHandler() = next ? std::move(next) : WebPageHandler(defaultWebPageHandler);
    return previous;
}

WebPageRecorder::WebPageRecorder()
{
    previous_ = setWebPageHandler([this](const std::string& url) { pages_.push_back(url); });
}

WebPageRecorder::~WebPageRecorder() { setWebPageHandler(std::move(previous_)); }

} // namespace plat
