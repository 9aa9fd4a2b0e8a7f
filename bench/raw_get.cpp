// The download benchmark's reference client: one HTTP/1.1 GET over a plain socket, each recv into one buffer written
// straight to the file, nothing else. Usage: raw_get http://HOST:PORT/PATH FILE. Exits 0 only when the whole body
// the server announced has been written.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The most one recv can take, and so the most that one call of writeAll is given.
constexpr std::size_t bufferSize = 1024 * 1024;

// A nonzero errno supplies the reason. When it is zero, as for a refused URL or status with no
// failed system call before it, the message ends in "unexpected answer".
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "raw_get: %s: %s\n", what, errno ? std::strerror(errno) : "unexpected answer");
    std::exit(1);
}

struct Address
{
    std::string host;
    int port = 80;
    std::string path;
};

Address parse(const std::string& url)
{
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0)
        fail("only http:// addresses");
    const std::size_t slash = url.find('/', scheme.size());
    const std::string authority = url.substr(scheme.size(), slash - scheme.size());
    const std::size_t colon = authority.find(':');
    Address address;
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos)
        address.port = std::atoi(authority.c_str() + colon + 1);
    address.path = slash == std::string::npos ? "/" : url.substr(slash);
    return address;
}

// inet_pton takes only a dotted IPv4 address, so a host name ends in fail: nothing here looks
// names up. The chain stops at the first failure, so connect is never tried with an address that
// was not filled in.
int connectTo(const Address& address)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in peer {};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(address.port));
    if (socket < 0 || ::inet_pton(AF_INET, address.host.c_str(), &peer.sin_addr) != 1
        || ::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
        fail("connect");
    return socket;
}

// send may accept only part of the request, so the loop goes on from the first byte not yet taken.
void sendAll(int socket, const std::string& request)
{
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t now = ::send(socket, request.data() + sent, request.size() - sent, 0);
        if (now <= 0)
            fail("send");
        sent += static_cast<std::size_t>(now);
    }
}

void writeAll(int file, const char* data, std::size_t length)
{
    while (length > 0) {
        const ssize_t now = ::write(file, data, length);
        if (now <= 0)
            fail("write");
        data += now;
        length -= static_cast<std::size_t>(now);
    }
}

// The name begins with a line break, so it matches only at the start of a header line and not
// inside another header's name or value. Lower-casing byte by byte keeps the length, so a position
// found in `lower` also holds in `head`.
long long contentLength(const std::string& head)
{
    const std::string name = "\r\ncontent-length:";
    std::string lower = head;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find(name);
    if (at == std::string::npos)
        fail("no content length");
    return std::atoll(head.c_str() + at + name.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s http://HOST:PORT/PATH FILE\n", argv[0]);
        return 2;
    }
    const Address address = parse(argv[1]);
    const int file = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        fail("open");
    const int socket = connectTo(address);
    // "Connection: close" has the server end the connection after the body, which is what lets the
    // loop below run until recv returns 0.
    sendAll(socket,
            "GET " + address.path + " HTTP/1.1\r\nHost: " + address.host + ':' + std::to_string(address.port)
                + "\r\nConnection: close\r\n\r\n");

    std::vector<char> buffer(bufferSize);
    std::string head;
    // -1 means the head is not complete yet; from then on this is the number of body bytes still
    // to come.
    long long left = -1;
    for (;;) {
        const ssize_t received = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (received < 0 && errno == EINTR)
            continue;
        if (received < 0)
            fail("recv");
        if (received == 0)
            break;
        // Where the body starts in the buffer: 0 for each recv after the one that completes the
        // head.
        std::size_t body = 0;
        if (left < 0) {
            head.append(buffer.data(), static_cast<std::size_t>(received));
            const std::size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos)
                continue;
            if (head.compare(0, 12, "HTTP/1.1 200") != 0)
                fail("status");
            // The head is cut after the line break of its last header, which ends the digits if
            // the length stands there.
            left = contentLength(head.substr(0, end + 2));
            // With 150 bytes from before and 100 received now, head holds 250. If the blank line
            // is found at 196, 250 - 196 - 4 = 50 bytes are body, so the body starts at 100 - 50 =
            // 50.
            body = static_cast<std::size_t>(received) - (head.size() - end - 4);
        }
        const std::size_t length = static_cast<std::size_t>(received) - body;
        writeAll(file, buffer.data() + body, length);
        left -= static_cast<long long>(length);
    }
    // This also catches a connection that closed before the head was complete, as `left` is then
    // still -1. close is checked because it can report a write error that came late.
    if (left != 0 || ::close(file) != 0)
        fail("incomplete body");
    ::close(socket);
    return 0;
}
