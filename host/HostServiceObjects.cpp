/*
 * Offers the session's host server to programs as three objects whose methods are called by name.
 * Each object shares ownership of the session, so the session lives at least as long as they do.
 * The validator and the counter pass their arguments on to the server and hand back its answer.
 * The lookup window also shows the rows it receives and returns the result of that form.
 */
#include "host/HostServiceObjects.h"

#include "host/HostSession.h"
#include "host/LookupForm.h"
#include "platform/automation/DispatchObject.h"
#include "platform/automation/OleCall.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"

namespace kestor {

namespace {

using plat::Variant;

// LookupRows gets this as its row limit; F2GetData does not count the rows itself.
constexpr int kLookupRowLimit = 1000;

class TValidator : public plat::DispatchObject {
public:
    explicit TValidator(std::shared_ptr<HostSession> session)
        : m_session(std::move(session))
    {
        // table, kind, var database, var keys, var row
        DefineMethod("CheckValue", 5, [this](Args& a) {
            // Variant::Ref needs a variable to point at, so the values are held in locals that
            // last until the call has returned.
            Variant database = a[2].Deref();
            Variant keys = a[3].Deref();
            Variant row;
            const bool found = plat::CallMethod(m_session->Host(), "CheckValue",
                                                {a[0].Deref(), a[1].Deref(), Variant::Ref(database),
                                                 Variant::Ref(keys), Variant::Ref(row)})
                                   .AsBoolean();
            // Without a match the caller's row keeps what it held before.
            if (found)
                a[4].Deref() = row;
            return Variant(found);
        });
    }

private:
    std::shared_ptr<HostSession> m_session;
};

class TCounter : public plat::DispatchObject {
public:
    explicit TCounter(std::shared_ptr<HostSession> session)
        : m_session(std::move(session))
    {
        DefineMethod("GetSysInfo", 1, [this](Args& a) {
            return plat::CallMethod(m_session->Host(), "GetSysInfo", {a[0].Deref()});
        });
        // var name, var arguments, [company, database]
        DefineMethod("GETCOUNTER", 3, [this](Args& a) {
            Variant name = a[0].Deref();
            // The name is compared without regard to case, and another name raises before the
            // server is asked.
            if (!plat::SameText(name.AsString(), "SimpleSQL"))
                throw plat::EOleError("GETCOUNTER: unknown counter " + name.AsString());
            Variant args = a[1].Deref();
            return plat::CallMethod(m_session->Host(), "GETCOUNTER",
                                    {Variant::Ref(name), Variant::Ref(args), a[2].Deref()});
        });
    }

private:
    std::shared_ptr<HostSession> m_session;
};

// Reads an element as text, counting from 0 whatever the array's lower bound is: with bounds 1 to
// 3, index 2 reads element 3. A request that is no array or is too short raises an error naming
// the index.
std::string RequestText(const Variant& request, int index)
{
    if (!request.IsArray() || request.HighBound(1) < request.LowBound(1) + index)
        throw plat::EOleError("F2GetData: the request has no element " + std::to_string(index));
    return request.At(request.LowBound(1) + index).AsString();
}

// The first starting value of the request's keys (element 2), if any.
std::string StartKey(const Variant& request)
{
    // A request of only a table and a window is valid and has no start key. The bounds can be read
    // here because F2GetData has already passed the request through RequestText, which rejects
    // anything but an array.
    if (request.HighBound(1) < request.LowBound(1) + 2)
        return {};
    const Variant& keys = request.At(request.LowBound(1) + 2);
    // The keys may be an array or a single value. An empty array has its high bound below its low
    // bound and gives no start key.
    if (keys.IsArray())
        return keys.HighBound(1) >= keys.LowBound(1) ? keys.At(keys.LowBound(1)).AsString() : std::string();
    return keys.IsClear() ? std::string() : keys.AsString();
}

class TF2Window : public plat::DispatchObject {
public:
    explicit TF2Window(std::shared_ptr<HostSession> session)
        : m_session(std::move(session))
    {
        DefineMethod("F2GetData", 1, [this](Args& a) { return F2GetData(a[0].Deref()); });
    }

private:
    Variant F2GetData(const Variant& request)
    {
        const std::string table = RequestText(request, 0);
        const std::string window = RequestText(request, 1);
        // Every row of the window is offered, so that the user may also pick
        // one before the start key; the start key only selects the first.
        const Variant answer = plat::CallMethod(m_session->Host(), "LookupRows",
                                                {table, window, std::string(), kLookupRowLimit});
        // Without an array there are no rows to offer, so no form is opened and the caller gets an
        // empty value.
        if (!answer.IsArray())
            return Variant();
        LookupContent content = LookupContent::FromAnswer(answer, m_session->EnglishTexts());
        // The start key comes from the request and not from the server's answer, so it is added
        // after the content has been built.
        content.InitialKey = StartKey(request);
        m_session->Log("lookup " + table + " " + window);
        return RunLookupForm(content);
    }

    std::shared_ptr<HostSession> m_session;
};

} // namespace

// The returned reference keeps the session alive even after the caller lets go of its own pointer;
// the same holds for the two functions below.
plat::DispatchRef CreateValidator(std::shared_ptr<HostSession> session)
{
    return std::make_shared<TValidator>(std::move(session));
}

plat::DispatchRef CreateCounter(std::shared_ptr<HostSession> session)
{
    return std::make_shared<TCounter>(std::move(session));
}

plat::DispatchRef CreateF2Window(std::shared_ptr<HostSession> session)
{
    return std::make_shared<TF2Window>(std::move(session));
}

} // namespace kestor
