#pragma once
// A callable that can be moved but not copied, so that it may own what must
// exist once (an answer to finish, a lock to give back). std::function
// copies what it holds; std::move_only_function is C++23.

#include <memory>
#include <type_traits>
#include <utility>

namespace rtl {

template <class Signature>
class TUniqueFunction;

template <class R, class... Args>
class TUniqueFunction<R(Args...)> {
 public:
  TUniqueFunction() noexcept = default;
  TUniqueFunction(std::nullptr_t) noexcept {}

  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TUniqueFunction> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  TUniqueFunction(F&& f)
      : callable_(std::make_unique<TCallable<std::decay_t<F>>>(std::forward<F>(f))) {}

  TUniqueFunction(TUniqueFunction&&) noexcept = default;
  TUniqueFunction& operator=(TUniqueFunction&&) noexcept = default;
  TUniqueFunction& operator=(std::nullptr_t) noexcept {
    callable_.reset();
    return *this;
  }

  explicit operator bool() const noexcept { return callable_ != nullptr; }

  R operator()(Args... args) { return callable_->Call(std::forward<Args>(args)...); }

 private:
  struct TBase {
    virtual ~TBase() = default;
    virtual R Call(Args... args) = 0;
  };
  template <class F>
  struct TCallable final : TBase {
    template <class G>
    explicit TCallable(G&& g) : f(std::forward<G>(g)) {}
    R Call(Args... args) override { return f(std::forward<Args>(args)...); }
    F f;
  };

  std::unique_ptr<TBase> callable_;
};

}  // namespace rtl
