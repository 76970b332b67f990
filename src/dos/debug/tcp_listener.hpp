#pragma once
// The listening socket that waits for the debugger: bound to one host
// address (the loopback one unless another is named) and a port, 0 letting
// the system choose a free one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::dos {

struct ListenAddress {
    std::string host; // "127.0.0.1" when the text named none
    uint16_t port = 0;
};

// HOST:PORT, :PORT or PORT; nothing when the port is not a number up to
// 65535. A host in brackets may hold an IPv6 address.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

class TcpListener {
public:
    // Listens on `address`; on failure `error` says why.
    static std::optional<TcpListener> Open(const ListenAddress& address, std::string& error);
    ~TcpListener();
    TcpListener(TcpListener&& other) noexcept : fd_(other.fd_), port_(other.port_) { other.fd_ = -1; }
    TcpListener& operator=(TcpListener&&) = delete;
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // The port it listens on, the chosen one after port 0.
    uint16_t Port() const { return port_; }
    // Waits for one connection; its descriptor, or -1 on failure.
    int Accept();

private:
    TcpListener(int fd, uint16_t port) : fd_(fd), port_(port) {}
    int fd_;
    uint16_t port_;
};

} // namespace kestrel::dos
