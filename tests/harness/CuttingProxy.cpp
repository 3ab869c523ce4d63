/*
 * Relays TCP between loopback clients and one server, one thread per session. The constructor
 * binds a listener on a free loopback port and starts the accept loop. That loop hands each
 * accepted socket to a relay thread, which opens its own server connection and copies bytes both
 * ways. The test thread reaches these threads only through the atomics: the first relay to see a
 * commit reads and clears an armed cut, refusing_ makes the accept loop drop new sockets, and
 * stopping_ ends every loop within one 100 ms poll.
 */
#include "CuttingProxy.h"

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int connectTo(const QString& host, int port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    QByteArray name =
        host == QLatin1String("localhost") ? QByteArray("127.0.0.1") : host.toLatin1();
    if (::inet_pton(AF_INET, name.constData(), &address.sin_addr) != 1
        || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sendAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error rather than SIGPIPE; short
        // sends loop until every byte is out.
        ssize_t sent = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// The frontend's simple-query or parse message carrying a commit; the driver sends it as text.
bool holdsCommit(std::string_view bytes)
{
    // Both spellings are searched for within the single chunk one recv returned.
    return bytes.find("COMMIT") != std::string_view::npos
        || bytes.find("commit") != std::string_view::npos;
}

}  // namespace

CuttingProxy::CuttingProxy(const QString& serverHost, int serverPort)
    : serverHost_(serverHost), serverPort_(serverPort)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 16) != 0)
        throw std::runtime_error("the relay cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // The address was bound with port 0, so the kernel chose the port; getsockname reads it back
    // for port().
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

CuttingProxy::~CuttingProxy()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // The acceptor is joined before the relays, so relays_ can no longer grow while it is walked.
    acceptor_.join();
    for (std::thread& relay : relays_)
        relay.join();
}

void CuttingProxy::acceptLoop()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        if (refusing_) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(mutex_);
        relays_.emplace_back([this, client] { relay(client); });
    }
}

void CuttingProxy::relay(int client)
{
    int server = connectTo(serverHost_, serverPort_);
    bool awaitingAnswer = false;  // a commit went through and the server's answer is cut
    char buffer[65536];
    while (server >= 0 && !stopping_) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(ends, 2, 100) <= 0)
            continue;
        if (ends[0].revents) {
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            // The cut is read once and cleared, so only the first commit of any session is cut.
            // With BeforeCommit that chunk is dropped and the session ends. With AfterCommit it is
            // forwarded, and the server's next chunk ends the session instead of reaching the
            // client.
            Cut cut = cut_;
            if (cut != Cut::None && holdsCommit(std::string_view(buffer, size_t(n)))) {
                cut_ = Cut::None;
                if (cut == Cut::BeforeCommit) {
                    cutDone_ = true;
                    break;
                }
                awaitingAnswer = true;
            }
            if (!sendAll(server, buffer, n))
                break;
        }
        if (ends[1].revents) {
            ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            if (awaitingAnswer) {
                // cutDone_ becomes true only once the server has sent something after the commit.
                cutDone_ = true;
                break;
            }
            if (!sendAll(client, buffer, n))
                break;
        }
    }
    // An abrupt end on both sides: the client learns of it only through its next read.
    linger abrupt{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
    ::close(client);
    if (server >= 0)
        ::close(server);
}
