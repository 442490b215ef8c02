/*
 * Keeps the receivers in a shared list and calls them in the order they subscribed. The list owns
 * the receivers; a subscription points to its receiver weakly, and the receiver weakly back to the
 * list, so either side can go first.
 */
#include "triggers/TriggerEventPublisher.h"

#include <algorithm>

struct TriggerEventPublisher::Receiver {
    Handler handler;
    std::weak_ptr<Receivers> owner;
    bool isCancelled = false;
};

struct TriggerEventPublisher::Receivers {
    std::vector<std::shared_ptr<Receiver>> list;
};

TriggerEventPublisher::TriggerEventPublisher() : receivers_(std::make_shared<Receivers>()) {}

TriggerEventPublisher::Subscription TriggerEventPublisher::subscribe(Handler handler) {
    auto receiver = std::make_shared<Receiver>(Receiver{std::move(handler), receivers_});
    receivers_->list.push_back(receiver);
    return Subscription(receiver);
}

void TriggerEventPublisher::send(const TriggerEvent& event) {
    // A receiver may subscribe or cancel others while it is called: work on a copy.
    const std::vector<std::shared_ptr<Receiver>> receivers = receivers_->list;
    // The flag is read just before each call, so a receiver cancelled earlier in this round is
    // skipped. One subscribed during the round first hears the next event.
    for (const auto& receiver : receivers)
        if (!receiver->isCancelled)
            receiver->handler(event);
}

TriggerEventPublisher::Subscription&
TriggerEventPublisher::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Without this, the receiver held until now would stay on the list with no subscription
        // left to cancel it.
        cancel();
        receiver_ = std::move(other.receiver_);
    }
    return *this;
}

TriggerEventPublisher::Subscription::~Subscription() {
    cancel();
}

void TriggerEventPublisher::Subscription::cancel() {
    const std::shared_ptr<Receiver> receiver = receiver_.lock();
    receiver_.reset();
    if (!receiver)
        return;
    receiver->isCancelled = true;
    if (const std::shared_ptr<Receivers> owner = receiver->owner.lock())
        std::erase(owner->list, receiver);
}
