// A list of callbacks raised together; subscribers keep the id to leave.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zx {

template <class... Args>
class Event {
  public:
    using Id = int;

    Id Subscribe(std::function<void(Args...)> callback) {
        handlers_.push_back({++lastId_, std::move(callback)});
        return lastId_;
    }

    void Unsubscribe(Id id) {
        std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
    }

    void Raise(Args... args) {
        // A copy, so a handler may subscribe or leave while the event is raised.
        auto handlers = handlers_;
        for (auto& h : handlers) {
            h.callback(args...);
        }
    }

    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }

  private:
    struct Handler {
        Id id;
        std::function<void(Args...)> callback;
    };
    std::vector<Handler> handlers_;
    Id lastId_ = 0;
};

}  // namespace zx
