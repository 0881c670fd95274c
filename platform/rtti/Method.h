#pragma once

#include "platform/rtti/Object.h"

#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace plat {

// An event handler value: the code of a method and the object it runs on.
// An empty handler has no code. Two handlers are equal when they are the same
// method of the same object. A handler made from a closure keeps the closure
// alive through Closure; its Data is the closure itself.
struct TMethod {
    using CodePtr = void (*)();

    CodePtr Code = nullptr;
    void* Data = nullptr;
    std::shared_ptr<void> Closure;
    // The thunk's type when known; binding checks it against the event's.
    const std::type_info* Signature = nullptr;

    bool Assigned() const { return Code != nullptr; }
    bool operator==(const TMethod& other) const { return Code == other.Code && Data == other.Data; }
};

namespace detail {

template <class C>
void* MethodData(C* object)
{
    if constexpr (std::is_base_of_v<TObject, C>)
        return static_cast<void*>(static_cast<TObject*>(object));
    else
        return static_cast<void*>(object);
}

template <class C>
C* MethodObject(void* data)
{
    if constexpr (std::is_base_of_v<TObject, C>)
        return static_cast<C*>(static_cast<TObject*>(data));
    else
        return static_cast<C*>(data);
}

template <class F>
struct MemberFunction;

template <class C, class... Args>
struct MemberFunction<void (C::*)(Args...)> {
    using Class = C;
    using Thunk = void (*)(void*, Args...);

    template <auto M>
    static void Call(void* data, Args... args) { (MethodObject<C>(data)->*M)(std::forward<Args>(args)...); }
};

} // namespace detail

// The signature of a handler: the type of the thunk that runs it. Event
// properties and published methods compare signatures before binding.
template <auto M>
const std::type_info& MethodSignature()
{
    return typeid(typename detail::MemberFunction<decltype(M)>::Thunk);
}

// The handler running method M on object.
template <auto M>
TMethod MakeMethod(typename detail::MemberFunction<decltype(M)>::Class* object)
{
    using Traits = detail::MemberFunction<decltype(M)>;
    typename Traits::Thunk thunk = &Traits::template Call<M>;
    return TMethod{reinterpret_cast<TMethod::CodePtr>(thunk), detail::MethodData(object), nullptr,
                   &typeid(typename Traits::Thunk)};
}

// A typed event: holds one handler and calls it with Args. Calling an empty
// event does nothing.
template <class... Args>
class TEvent {
public:
    using Thunk = void (*)(void*, Args...);

    TEvent() = default;
    explicit TEvent(TMethod method) : m_method(std::move(method)) {}

    // A handler made from any callable, e.g. a lambda.
    template <class F>
        requires(std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>
                 && !std::is_same_v<std::decay_t<F>, TMethod>)
    TEvent(F&& callable)
    {
        using Fn = std::decay_t<F>;
        auto closure = std::make_shared<Fn>(std::forward<F>(callable));
        Thunk thunk = [](void* data, Args... args) { (*static_cast<Fn*>(data))(std::forward<Args>(args)...); };
        m_method = TMethod{reinterpret_cast<TMethod::CodePtr>(thunk), closure.get(), closure, &typeid(Thunk)};
    }

    template <auto M>
    static TEvent Bind(typename detail::MemberFunction<decltype(M)>::Class* object)
    {
        static_assert(std::is_same_v<typename detail::MemberFunction<decltype(M)>::Thunk, Thunk>,
                      "the method's parameters differ from the event's");
        return TEvent(MakeMethod<M>(object));
    }

    static const std::type_info& Signature() { return typeid(Thunk); }

    bool Assigned() const { return m_method.Assigned(); }
    explicit operator bool() const { return Assigned(); }
    const TMethod& Method() const { return m_method; }
    void SetMethod(TMethod method) { m_method = std::move(method); }
    void Clear() { m_method = TMethod{}; }

    void operator()(Args... args) const
    {
        if (m_method.Code)
            reinterpret_cast<Thunk>(m_method.Code)(m_method.Data, std::forward<Args>(args)...);
    }

    bool operator==(const TEvent& other) const { return m_method == other.m_method; }

private:
    TMethod m_method;
};

using TNotifyEvent = TEvent<TObject*>;

} // namespace plat
