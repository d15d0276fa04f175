/*
 * Runs FTP requests through one libcurl easy handle inside one multi handle, so that the caller's
 * pump gets its turn while the server is waited for. connect creates both handles, sets the
 * options that hold for the whole session and tries the login with a request that has no body.
 * After that size and download reuse the same handles through Impl::run; without a successful
 * connect they answer Failed. Each path is turned into an address by ftpAddress first, and a
 * download's bytes flow from libcurl through Impl::write to the caller's sink.
 */
#include "platform/ftp/ftp_client.h"

#include <curl/curl.h>

#include <mutex>

namespace plat {
namespace {

// Leaving out ':', '@' and '/' keeps a host from bringing its own port, account or path into the
// address; it also rules out IPv6 literals.
bool plainHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

bool unreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// libcurl's global set-up is meant to run once per process, before any handle is made, whichever
// client connects first.
void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

} // namespace

// Works on bytes, not characters: 0xB0 has the high half 11 and the low half 0 and becomes "%B0".
// A path that starts with "/" gives two slashes after the port, which is how an FTP address names
// an absolute path.
std::string ftpAddress(const std::string& host, uint16_t port, const std::string& path)
{
    if (!plainHost(host))
        return {};
    static const char hex[] = "0123456789ABCDEF";
    std::string address = "ftp://" + host + ":" + std::to_string(port) + "/";
    for (unsigned char c : path) {
        // Control characters are refused, not encoded, because libcurl would decode them again and
        // a line break ends an FTP command.
        if (c < 0x20 || c == 0x7F)
            return {};
        if (c == '/' || unreserved(c)) {
            address += static_cast<char>(c);
        } else {
            address += '%';
            address += hex[c >> 4];
            address += hex[c & 15];
        }
    }
    return address;
}

struct FtpClient::Impl {
    // The multi handle holds the connections, so keeping it between requests lets the next one use
    // the session already logged in.
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    FtpAccount account;
    bool connected = false;
    // Borrowed from the caller of download and set only while that call runs.
    const FtpSink* sink = nullptr;

    ~Impl() { release(); }

    // Can be called repeatedly, since the handles are null afterwards; connect, close and the
    // destructor all rely on that. The easy handle goes before the multi handle, the order libcurl
    // asks for.
    void release()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        easy = nullptr;
        multi = nullptr;
        connected = false;
    }

    static size_t write(char* bytes, size_t size, size_t count, void* self)
    {
        auto* impl = static_cast<Impl*>(self);
        size_t n = size * count;
        if (!impl->sink || !(*impl->sink)(reinterpret_cast<const uint8_t*>(bytes), n))
            return 0;  // the transfer stops with a write error
        return n;
    }

    // One request on the easy handle, waited for in slices with the pump
    // between them.
    FtpResult run(const std::string& path, bool body, const FtpPump& pump, CURLcode* code = nullptr)
    {
        std::string address = ftpAddress(account.host, account.port, path);
        if (address.empty())
            return FtpResult::Failed;
        curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
        // Set anew for each request, as the handle remembers the choice of the one before.
        curl_easy_setopt(easy, CURLOPT_NOBODY, body ? 0L : 1L);
        if (body) {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::write);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        } else {
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &discard);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, nullptr);
        }
        // From here each way out of the loop must reach the removal below: the handle is used
        // again, and libcurl refuses to add one that is still attached.
        curl_multi_add_handle(multi, easy);
        CURLcode result = CURLE_OK;
        bool done = false;
        bool cancelled = false;
        while (!done) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
                if (m->msg == CURLMSG_DONE) {
                    result = m->data.result;
                    done = true;
                }
            }
            if (done)
                break;
            // Asked only after the check for completion, so a request that has already finished is
            // not reported as cancelled.
            if (pump && !pump()) {
                cancelled = true;
                break;
            }
            // Returns early when the connection has something to do; the 10 ms are only the
            // longest gap between two calls of the pump.
            curl_multi_poll(multi, nullptr, 0, 10, nullptr);
        }
        curl_multi_remove_handle(multi, easy);
        if (code)
            *code = result;
        // Must come before the switch: a cancelled request leaves result at CURLE_OK and would
        // otherwise count as Ok.
        if (cancelled)
            return FtpResult::Cancelled;
        switch (result) {
        case CURLE_OK:
            return FtpResult::Ok;
        case CURLE_REMOTE_FILE_NOT_FOUND:
        case CURLE_FTP_COULDNT_RETR_FILE:
            return FtpResult::NotFound;
        default:
            return FtpResult::Failed;
        }
    }
};

FtpClient::FtpClient() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
FtpClient::~FtpClient() = default;

bool FtpClient::connect(const FtpAccount& account, const FtpPump& pump)
{
    close();
    if (!plainHost(account.host))
        return false;
    initialiseOnce();
    Impl& d = *impl_;
    d.multi = curl_multi_init();
    d.easy = curl_easy_init();
    if (!d.multi || !d.easy) {
        d.release();
        return false;
    }
    d.account = account;
    // libcurl copies string options, so the caller's account need not outlive this call.
    curl_easy_setopt(d.easy, CURLOPT_USERNAME, account.user.c_str());
    curl_easy_setopt(d.easy, CURLOPT_PASSWORD, account.password.c_str());
    curl_easy_setopt(d.easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(d.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(d.easy, CURLOPT_NOPROGRESS, 1L);
    curl_easy_setopt(d.easy, CURLOPT_BUFFERSIZE, 1024L);
    curl_easy_setopt(d.easy, CURLOPT_TRANSFERTEXT, 0L);
    // Passive mode; every command names the whole path (no folder walk).
    curl_easy_setopt(d.easy, CURLOPT_FTP_USE_EPSV, 1L);
    curl_easy_setopt(d.easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(d.easy, CURLOPT_CONNECTTIMEOUT, 20L);
    // A server that sends nothing for a minute has gone away.
    curl_easy_setopt(d.easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(d.easy, CURLOPT_LOW_SPEED_TIME, 60L);
    // The empty path addresses the login folder itself, so this exercises connection and login
    // without naming a file. Any result but Ok, a cancel included, drops both handles.
    if (d.run("", false, pump) != FtpResult::Ok) {
        d.release();
        return false;
    }
    d.connected = true;
    return true;
}

bool FtpClient::connected() const { return impl_->connected; }

FtpResult FtpClient::size(const std::string& path, uint64_t& bytes, const FtpPump& pump)
{
    bytes = 0;
    if (!impl_->connected)
        return FtpResult::Failed;
    FtpResult result = impl_->run(path, false, pump);
    if (result != FtpResult::Ok)
        return result;
    // libcurl reports -1 when the server gave no length; that becomes Failed, so an unknown size
    // is not mistaken for an empty file.
    curl_off_t length = -1;
    curl_easy_getinfo(impl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        return FtpResult::Failed;
    bytes = static_cast<uint64_t>(length);
    return FtpResult::Ok;
}

FtpResult FtpClient::download(const std::string& path, const FtpSink& sink, const FtpPump& pump)
{
    if (!impl_->connected)
        return FtpResult::Failed;
    impl_->sink = &sink;
    FtpResult result = impl_->run(path, true, pump);
    impl_->sink = nullptr;
    return result;
}

void FtpClient::close() { impl_->release(); }

} // namespace plat
