/*
 * The constructor binds and listens before it starts the worker thread, so a client may connect as
 * soon as the object exists. The worker accepts one connection, reads until the request is whole,
 * sends the prepared response and then fulfils a promise with the bytes read. request() blocks on
 * that promise and can be called once per server, since a promise hands out its future only once.
 */
#pragma once

// A one-request HTTP server on 127.0.0.1 for tests: it records the request
// bytes it receives and answers with a canned response.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

namespace tavorline::testing {

class LocalHttpServer {
public:
    explicit LocalHttpServer(std::string status_line, std::string body)
        : response_(status_line + "\r\nContent-Type: application/json\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed address leaves the port at 0, which lets the kernel pick a free one;
        // getsockname below reads back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        worker_ = std::thread([this] { serve(); });
    }

    // On Linux the shutdown wakes a worker still blocked in accept4, so the join returns even when
    // no client came. Destroying a thread that is still joinable would end the process.
    ~LocalHttpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (worker_.joinable()) worker_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // The raw request (head and body); empty when nobody connected.
    std::string request() { return received_.get_future().get(); }

private:
    void serve() {
        std::string data;
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) {
            char buffer[4096];
            std::size_t expected = std::string::npos;
            while (expected == std::string::npos || data.size() < expected) {
                ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                data.append(buffer, static_cast<std::size_t>(n));
                std::size_t head_end = data.find("\r\n\r\n");
                // The total is worked out once, when the blank line has arrived: with head_end at
                // 100 and a Content-Length of 20, reading stops at 100 + 4 + 20 = 124 bytes. A
                // match after head_end lies in the body and is ignored; without the field the
                // request ends at the blank line.
                if (expected == std::string::npos && head_end != std::string::npos) {
                    std::size_t length = 0;
                    std::size_t field = data.find("Content-Length: ");
                    if (field != std::string::npos && field < head_end) length = std::stoul(data.substr(field + 16));
                    expected = head_end + 4 + length;
                }
            }
            std::size_t sent = 0;
            while (sent < response_.size()) {
                ssize_t n = ::write(client, response_.data() + sent, response_.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
        // Set on the failed accept path too, with empty data, so that a waiting request() is
        // released.
        received_.set_value(data);
    }

    std::string response_;
    int listener_ = -1;
    int port_ = 0;
    std::promise<std::string> received_;
    std::thread worker_;
};

}  // namespace tavorline::testing
