/*
 * Turns a HOST:PORT text into a ListenAddress and opens a TCP socket that waits for a single
 * debugger connection. ParseListenAddress fills in the loopback host when the text names none.
 * Open resolves that host, listens on the first address that binds, and records the port actually
 * bound, so that a request for port 0 reports the port the system picked. Accept then hands out
 * one connected descriptor at a time, which the caller owns; the listener closes only its own
 * descriptor.
 */
#include "dos/debug/tcp_listener.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace kestrel::dos {

namespace {

constexpr std::string_view kLoopback = "127.0.0.1";

// Reads the port back from the socket itself, whether it was bound as IPv4 or IPv6; gives 0 if the
// query fails.
uint16_t BoundPort(int fd) {
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        return 0;
    }
    if (bound.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

} // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
    ListenAddress address;
    std::string_view port = text;
    // The last colon splits host from port, so "[::1]:1234" gives host "::1" and port 1234, while
    // "8000" has no colon and so no host.
    if (const auto colon = text.rfind(':'); colon != std::string_view::npos) {
        std::string_view host = text.substr(0, colon);
        if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
            host = host.substr(1, host.size() - 2);
        }
        address.host = std::string(host);
        port = text.substr(colon + 1);
    }
    if (address.host.empty()) {
        address.host = std::string(kLoopback);
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole remainder must be digits: "80x", "" and "70000" all give nothing.
    if (port.empty() || error != std::errc{} || end != port.data() + port.size() || value > 0xFFFF) {
        return std::nullopt;
    }
    address.port = static_cast<uint16_t>(value);
    return address;
}

std::optional<TcpListener> TcpListener::Open(const ListenAddress& address, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(address.port);
    if (const int failed = ::getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found); failed != 0) {
        error = address.host + ": " + ::gai_strerror(failed);
        return std::nullopt;
    }
    // Keeps the reason from the last address tried, since only one message can be returned.
    error = "no address to listen on";
    for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
        const int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC, candidate->ai_protocol);
        if (fd < 0) {
            error = std::strerror(errno);
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // A backlog of one, since the listener serves a single debugger.
        if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) == 0 && ::listen(fd, 1) == 0) {
            ::freeaddrinfo(found);
            return TcpListener(fd, BoundPort(fd));
        }
        error = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return std::nullopt;
}

TcpListener::~TcpListener() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Retries an accept interrupted by a signal; any other failure returns -1 to the caller.
int TcpListener::Accept() {
    for (;;) {
        const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 && errno == EINTR) {
            continue;
        }
        if (fd >= 0) {
            // Replies are small packets that the debugger waits for.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
        return fd;
    }
}

} // namespace kestrel::dos
