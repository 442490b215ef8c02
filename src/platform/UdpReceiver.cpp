#include "platform/UdpReceiver.h"

#include "platform/HostClock.h"
#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

// The largest UDP payload: every datagram fits whole.
constexpr std::size_t largestDatagram = 65535;

QString systemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

UdpReceiver::UdpReceiver(std::uint16_t port) {
    if (!bindPort(port))
        return;
    askForLargeBuffer();
    // The kernel tells the count of datagrams it dropped with each datagram read.
    const int on = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

UdpReceiver::~UdpReceiver() {
    if (thread_.joinable()) {
        isStopping_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
    if (socket_ >= 0)
        ::close(socket_);
}

// Every local address: IPv6 with IPv4 mapped in, or IPv4 alone where the system has no IPv6.
// No address reuse: a port that another socket holds is an error, never shared in silence.
bool UdpReceiver::bindPort(std::uint16_t port) {
    int socket = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int result = -1;
    if (socket >= 0) {
        const int off = 0;
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_any;
        address.sin6_port = htons(port);
        result = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } else if (errno == EAFNOSUPPORT) {
        socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (socket >= 0) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_ANY);
            address.sin_port = htons(port);
            result = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        }
    }
    if (socket < 0 || result < 0) {
        errorText_ = systemErrorText(errno);
        if (socket >= 0)
            ::close(socket);
        return false;
    }
    socket_ = socket;
    return true;
}

// A privileged process may go past the system's limit; any other gets at most the limit.
void UdpReceiver::askForLargeBuffer() {
    const int requested = requestedBufferBytes;
    if (::setsockopt(socket_, SOL_SOCKET, SO_RCVBUFFORCE, &requested, sizeof requested) < 0)
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &requested, sizeof requested);
    int granted = 0;
    socklen_t length = sizeof granted;
    ::getsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &granted, &length);
    qCInfo(Log::network()).noquote()
        << QStringLiteral("[UdpReceiver] Receive buffer: asked for %1 KB, the system granted %2 KB")
               .arg(requested / 1024)
               .arg(granted / 1024);
}

void UdpReceiver::start(DatagramHandler handler) {
    if (socket_ < 0 || wakeFd_ < 0 || thread_.joinable())
        return;
    handler_ = std::move(handler);
    thread_ = std::thread(&UdpReceiver::run, this);
}

void UdpReceiver::run() {
    std::vector<std::uint8_t> buffer(largestDatagram);
    pollfd descriptors[] = {{socket_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
        if (::poll(descriptors, 2, -1) < 0 && errno != EINTR)
            return;
        if (descriptors[1].revents != 0)
            return;
        if (descriptors[0].revents != 0)
            drain(buffer);
    }
}

// Reads until the socket is empty: one wake-up takes a whole burst. A stop ends it even while
// datagrams keep coming.
void UdpReceiver::drain(std::vector<std::uint8_t>& buffer) {
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(std::uint32_t))];
    while (!isStopping_) {
        iovec part{buffer.data(), buffer.size()};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(socket_, &message, MSG_DONTWAIT);
        if (size < 0) {
            if (errno == EINTR)
                continue;
            return; // empty (EAGAIN), or an error that a later datagram may not have
        }
        const double arrivalTime = HostClock::seconds();
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header;
             header = CMSG_NXTHDR(&message, header)) {
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SO_RXQ_OVFL) {
                std::uint32_t count = 0;
                std::memcpy(&count, CMSG_DATA(header), sizeof count);
                noteDropCount(count);
            }
        }
        handler_({buffer.data(), std::size_t(size)}, arrivalTime);
    }
}

void UdpReceiver::noteDropCount(std::uint32_t kernelCount) {
    const std::uint32_t previous = std::exchange(dropped_, kernelCount);
    if (kernelCount != previous)
        qCWarning(Log::network()).noquote()
            << QStringLiteral("[UdpReceiver] The system dropped %1 datagrams (its buffer was "
                              "full); %2 since the port was opened")
                   .arg(kernelCount - previous)
                   .arg(kernelCount);
}
