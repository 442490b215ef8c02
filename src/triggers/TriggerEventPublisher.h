#pragma once

#include "triggers/TriggerEvent.h"

#include <functional>
#include <memory>
#include <vector>

// Hands every event it is sent to the receivers subscribed at that moment, synchronously on the
// sending thread. Used on the main thread only.
class TriggerEventPublisher {
    struct Receiver;

public:
    using Handler = std::function<void(const TriggerEvent&)>;

    // Keeps a receiver subscribed while it lives. It may outlive the publisher.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&&) noexcept = default;
        Subscription& operator=(Subscription&&) noexcept;
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

        void cancel();

    private:
        friend class TriggerEventPublisher;
        explicit Subscription(std::weak_ptr<Receiver> receiver) : receiver_(std::move(receiver)) {}
        std::weak_ptr<Receiver> receiver_;
    };

    TriggerEventPublisher();

    [[nodiscard]] Subscription subscribe(Handler handler);
    void send(const TriggerEvent& event);

private:
    struct Receivers;
    std::shared_ptr<Receivers> receivers_;
};
