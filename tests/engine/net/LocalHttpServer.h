#pragma once
// A tiny threaded HTTP server on 127.0.0.1 with an ephemeral port, for the HTTP client tests.
// Each connection gets its own thread; the reply for a path comes from the test's route table.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ServerReply {
    int status = 200;
    std::string body;
    std::vector<std::string> headers; // extra header lines, without CRLF
    bool contentLength = true;        // false: the body ends when the connection closes
    bool hang = false;                // accept and read the request, never answer
    int trickleMs = 0;                // > 0: after the headers, one body byte every this many ms, for ever
};

class LocalHttpServer {
public:
    using Router = std::function<ServerReply(const std::string& path)>;

    explicit LocalHttpServer(Router router) : router_(std::move(router)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }

    ~LocalHttpServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : workers_) t.join();
        ::close(listen_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Connections accepted so far.
    int connections() const { return accepted_.load(); }

    /// A port on 127.0.0.1 that nothing listens on (bound, then closed).
    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }

    void serve(int fd) {
        std::string request;
        char buf[4096];
        while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<std::size_t>(n));
        }
        std::string path;
        std::size_t sp1 = request.find(' ');
        std::size_t sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
        if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        ServerReply reply = router_(path);
        if (reply.hang) {
            while (!stop_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) break; // client left
            }
            ::close(fd);
            return;
        }
        if (reply.trickleMs > 0) {
            std::string head = "HTTP/1.1 200 X\r\nConnection: close\r\nContent-Length: 100000\r\n\r\n";
            bool alive = ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0;
            while (alive && !stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(reply.trickleMs));
                alive = ::send(fd, "x", 1, MSG_NOSIGNAL) == 1;
            }
            ::close(fd);
            return;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        if (reply.contentLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        for (auto& h : reply.headers) out += h + "\r\n";
        out += "\r\n";
        out += reply.body;
        std::size_t sent = 0;
        while (sent < out.size() && !stop_) {
            ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break; // the client gave up (a body over the cap)
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    Router router_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    std::vector<std::thread> workers_; // touched by the acceptor thread only, joined after it
};
