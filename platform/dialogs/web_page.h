#pragma once
// Web pages the programs open in the user's browser (download pages,
// registration pages). The window layer installs a handler that opens them;
// the default writes the address to standard error; tests record them.
#include <functional>
#include <string>
#include <vector>

namespace plat {

using WebPageHandler = std::function<void(const std::string& url)>;

void openWebPage(const std::string& url);

// Replaces the handler; returns the one it replaced. An empty handler
// restores the default.
WebPageHandler setWebPageHandler(WebPageHandler handler);

// A handler for tests: records every page asked for.
class WebPageRecorder {
public:
    WebPageRecorder();
    ~WebPageRecorder();
    WebPageRecorder(const WebPageRecorder&) = delete;
    WebPageRecorder& operator=(const WebPageRecorder&) = delete;

    const std::vector<std::string>& pages() const { return pages_; }

private:
    std::vector<std::string> pages_;
    WebPageHandler previous_;
};

} // namespace plat
