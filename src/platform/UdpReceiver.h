#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <thread>
#include <vector>

// Receives UDP datagrams on one port of every local address, on a thread of its own, so that a
// busy main thread never makes the kernel drop a burst. The socket asks for a receive buffer of
// several megabytes (the system may grant less; what it grants is logged), and each wake-up
// reads every datagram that waits before the thread sleeps again. Datagrams the kernel still
// had to drop are counted and logged as they are noticed.
//
// The port is never shared with other sockets or processes.
class UdpReceiver {
public:
    // Called on the receive thread with each datagram and the host-clock time it was read.
    using DatagramHandler =
        std::function<void(std::span<const std::uint8_t> datagram, double arrivalTime)>;

    // The receive buffer asked for.
    static constexpr int requestedBufferBytes = 8 * 1024 * 1024;

    // Binds the port; the error text says why it could not be bound (the receiver then does
    // nothing). Receiving starts with start().
    explicit UdpReceiver(std::uint16_t port);
    // Stops the thread first: once destroyed, the handler is never called again.
    ~UdpReceiver();
    UdpReceiver(const UdpReceiver&) = delete;
    UdpReceiver& operator=(const UdpReceiver&) = delete;

    bool isBound() const { return socket_ >= 0; }
    const QString& errorText() const { return errorText_; }

    // Starts the receive thread; the handler runs on it until destruction.
    void start(DatagramHandler handler);

private:
    bool bindPort(std::uint16_t port);
    void askForLargeBuffer();
    void run();
    void drain(std::vector<std::uint8_t>& buffer);
    void noteDropCount(std::uint32_t kernelCount);

    int socket_ = -1;
    // Set before the wake-up of a stop: a drain under a flood that never empties the socket
    // gives way to it.
    std::atomic<bool> isStopping_{false};
    int wakeFd_ = -1;
    QString errorText_;
    // Datagrams the kernel dropped since the socket was bound, as far as it has told so far.
    // Receive thread only.
    std::uint32_t dropped_ = 0;
    DatagramHandler handler_;
    std::thread thread_;
};
