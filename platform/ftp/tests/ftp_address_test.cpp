// Remote addresses: the path is encoded byte by byte, the host must be a
// plain host name, and nothing can smuggle an account or a command in.
#include "platform/ftp/ftp_client.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

struct AddressCase {
    const char* host;
    const char* path;
    const char* address;  // "" = refused
};

TEST(FtpAddress, EncodesThePathAndRefusesHostsThatAreNotPlain)
{
    const AddressCase cases[] = {
        {"127.0.0.1", "SUB/CHARAC~1._AT", "ftp://127.0.0.1:2121/SUB/CHARAC~1._AT"},
        {"ftp.example", "/abs/a b.dat", "ftp://ftp.example:2121//abs/a%20b.dat"},
        {"h", "x%y#z?@:;", "ftp://h:2121/x%25y%23z%3F%40%3A%3B"},
        {"h", "\xb0\xa1.dat", "ftp://h:2121/%B0%A1.dat"},
        {"h", "a\r\nDELE b", ""},
        {"h", "tab\tname", ""},
        {"user:pw@h", "a", ""},
        {"h/evil", "a", ""},
        {"h:99", "a", ""},
        {"", "a", ""},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(ftpAddress(c.host, 2121, c.path), c.address) << c.host << " " << c.path;
}

} // namespace
} // namespace plat
