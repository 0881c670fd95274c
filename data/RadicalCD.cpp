/*
 * Connects a program to its application server, logs in, and stamps and saves its records. The
 * connection starts from the first configured server, and the lookup connection copies the address
 * that the main one was given. Login and stamping take the user's data from Broker, which must be
 * set before either runs. The FLAG field ties stamping to saving: once-only stamping stores it
 * negative as a mark, and saving turns it positive before the changes are applied.
 */
#include "data/RadicalCD.h"

#include "data/Brokers.h"
#include "data/DataForm.h"
#include "data/FieldHandlers.h"
#include "data/KnlRadical.h"
#include "environment/AlertLogs.h"
#include "environment/LibRTTI.h"
#include "environment/PivotraINI.h"
#include "platform/automation/OleCall.h"
#include "platform/automation/OleClassRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/StrUtils.h"
#include "platform/db/SocketConnection.h"
#include "platform/db/WwClientDataSet.h"
#include "platform/rtti/ClassBuilder.h"

namespace qvx {

using namespace plat;

namespace {

void AssignAuditField(TDataSet& dataSet, const char* name, const std::string& text)
{
    // A dataset without the named field is skipped silently, so tables with only some of the audit
    // fields can share the same stamping.
    if (TField* field = dataSet.FindField(name))
        AssignFieldText(field, text, true);
}

std::int64_t FlagValue(TDataSet& dataSet)
{
    TField* flag = dataSet.FindField("FLAG");
    return flag && !flag->IsNull() ? flag->AsInteger() : 0;
}

// A connection's host and port: the first server of the client
// configuration, else no host and port 211.
void FirstServer(std::string& host, int& port)
{
    host.clear();
    port = 211;
    TPivotraIniC ini;
    const Variant& servers = ini.ServerList;
    // The second dimension counts the servers and the first holds their attributes, host and then
    // port. Reading from the lower bounds keeps this right for arrays that do not start at 0.
    if (!ini.ErrorCode.empty() || !servers.IsArray() || servers.DimCount() != 2
        || servers.HighBound(2) < servers.LowBound(2))
        return;
    const int first = servers.LowBound(2);
    host = servers.At(servers.LowBound(1), first).AsString();
    port = servers.At(servers.LowBound(1) + 1, first).AsInt();
}

// Closes the connection and points it at address:port without a broker;
// then, unless it is somehow still connected, creates the server object in
// process for exactly 127.0.0.1 or opens the socket.
void Reconnect(TSocketConnection& connection, const std::string& address, int port, const char* progId)
{
    // The connection is closed first so that the new address and port apply to the connection made
    // below and not to one still open.
    if (connection.Connected())
        connection.Close();
    connection.SetAddress(address);
    connection.SetObjectBroker(nullptr);
    connection.SetPort(port);
    if (connection.Connected())
        return;
    if (IsLocalHost(address))
        connection.SetAppServer(CreateOleObject(progId));
    else
        connection.Open();
}

} // namespace

// The handlers receive this object while it is still under construction. Their constructor may
// keep the reference but must not call back, since overrides in derived modules are not active
// yet.
TdmRadical::TdmRadical(TComponent* owner)
    : TDataModule(owner)
    , StampClock(&plat::Now)
    , m_handlers(std::make_unique<TFieldHandlers>(*this))
{
}

// Defined here because the header only declares TFieldHandlers, and the unique_ptr needs the
// complete type to delete it.
TdmRadical::~TdmRadical() = default;

TSimpleObjectBroker& TdmRadical::SOB() const
{
    return OwnedComponent<TSimpleObjectBroker>(*this, "SOB");
}

TSocketConnection& TdmRadical::MIDAS() const
{
    return OwnedComponent<TSocketConnection>(*this, "MIDAS");
}

TwwClientDataSet& TdmRadical::cdsSaveCondition() const
{
    return OwnedComponent<TwwClientDataSet>(*this, "cdsSaveCondition");
}

#ifndef QVX_LINE7
TSocketConnection& TdmRadical::scLookUpData() const
{
    return OwnedComponent<TSocketConnection>(*this, "scLookUpData");
}
#endif

IDataForm* TdmRadical::Form() const
{
    // Null when there is no owner or the owner is not an IDataForm, so callers must test the
    // result.
    return dynamic_cast<IDataForm*>(Owner());
}

TBrokers& TdmRadical::RequireBroker() const
{
    if (!Broker)
        throw Exception("QVX DLL Internal Error : " + ClassName() + " has no broker");
    return *Broker;
}

Variant TdmRadical::ConvertValue(const Variant& value) const
{
    IDataForm* form = Form();
    return form ? form->ConvertValue(value) : value;
}

Variant TdmRadical::ConvertValueBack(const Variant& value) const
{
    IDataForm* form = Form();
    return form ? form->ConvertValueBack(value) : value;
}

void TdmRadical::DataModuleCreate(TObject*)
{
    ConnectOption = true;
}

void TdmRadical::DataModuleDestroy(TObject*)
{
}

bool TdmRadical::ConnectServer()
{
    // Asked for first, so a missing broker raises before any connection is closed or opened.
    TBrokers& broker = RequireBroker();
    std::string host;
    int port = 211;
    FirstServer(host, port);
    TSocketConnection& midas = MIDAS();
    Reconnect(midas, host, port, "APPSV08S.Class1");
    AppServer = midas.AppServer();
    if (!AppServer.IsDispatch())
        return false;

    // The server reads these six values by position, so their order is part of the call.
    Variant login = Variant::ArrayOf({Variant(broker.ProgramID), Variant(broker.UserID), Variant(broker.CompanyID),
                                      Variant(broker.DatabaseName), Variant(ConnectOption),
                                      Variant(broker.ProgramFlag)});
    const std::int64_t answer = CallMethod(AppServer, "Connect", {Variant::Ref(login)}).AsInteger();
    // Session data, lookup connection, AfterConnect and the nested sets follow even when the login
    // was refused. Only the return value tells: an answer of 0 means accepted.
    broker.SessionList.SetText(CallMethod(AppServer, "SvrData").AsString());
#ifndef QVX_LINE7
    ConnectLookupServer();
#endif
    AfterConnect();
    OpenNestedDataSets();
    return answer == 0;
}

#ifndef QVX_LINE7
bool TdmRadical::ConnectLookupServer()
{
    // Takes over the address and port of MIDAS, so it must run after MIDAS has been pointed at its
    // server.
    const TSocketConnection& midas = MIDAS();
    Reconnect(scLookUpData(), midas.Address(), midas.Port(), "PickListS.Class1");
    return true;
}
#endif

void TdmRadical::OpenNestedDataSets()
{
    for (int i = 0; i < ComponentCount(); ++i) {
        // Only sets fed from a field of another dataset are opened here; those already open are
        // left as they are.
        auto* dataSet = dynamic_cast<TClientDataSet*>(Components(i));
        if (dataSet && dataSet->DataSetField() && !dataSet->Active())
            dataSet->Open();
    }
}

void TdmRadical::TakeStampTime()
{
    // Gives 17 digits, from year down to milliseconds, so stamps sort as text in time order. An
    // emptied StampClock falls back to the system clock, since calling it would throw.
    StampTime = FormatDateTime("yyyymmddhhnnsszzz", StampClock ? StampClock() : plat::Now());
}

void TdmRadical::StampInsert(TDataSet& dataSet, const std::string& flag)
{
    const TBrokers& broker = RequireBroker();
    TakeStampTime();
    AssignAuditField(dataSet, "COMPANY", broker.CompanyID);
    AssignAuditField(dataSet, "CREATOR", broker.UserID);
    AssignAuditField(dataSet, "CREATE_DATE", StampTime);
    AssignAuditField(dataSet, "USR_GROUP", broker.UserGroup);
    AssignAuditField(dataSet, "FLAG", flag);
}

void TdmRadical::StampEdit(TDataSet& dataSet, const std::string& flag)
{
    const TBrokers& broker = RequireBroker();
    TakeStampTime();
    AssignAuditField(dataSet, "MODIFIER", broker.UserID);
    AssignAuditField(dataSet, "MODI_DATE", StampTime);
    AssignAuditField(dataSet, "FLAG", flag);
}

void TdmRadical::StampAuditFields(TDataSet* dataSet)
{
    if (!dataSet)
        return;
    if (dataSet->State() == dsInsert)
        StampInsert(*dataSet, "1");
    else if (dataSet->State() == dsEdit)
        StampEdit(*dataSet, std::to_string((FlagValue(*dataSet) + 1) % 1000));
}

void TdmRadical::StampAuditFieldsOnce(TDataSet* dataSet)
{
    if (!dataSet)
        return;
    TField* flagField = dataSet->FindField("FLAG");
    const int flag = flagField ? StrToIntDef(flagField->AsString(), 0) : 0;
    // A negative FLAG marks a record already stamped since its last save. An inserted record gets
    // -1, later edits stop here, and saving turns it into 1.
    if (flag < 0)
        return;
    // The remainder keeps the sign of the negated counter: 5 gives -6, 999 gives 0.
    if (dataSet->State() == dsInsert)
        StampInsert(*dataSet, "-1");
    else if (dataSet->State() == dsEdit)
        StampEdit(*dataSet, std::to_string(-(static_cast<std::int64_t>(flag) + 1) % 1000));
}

bool TdmRadical::SaveDataSet(TDataSet* dataSet)
{
    // The signs must be restored before the apply, or the server would receive the negative marks.
    // Passing true covers all records of the set and of its detail sets.
    RestoreFlagSigns(dataSet, true);
    return ApplyDataSet(dataSet);
}

void TdmRadical::LocalizeFields()
{
    m_handlers->LocalizeFields(*this, TFieldGetTextEvent::Bind<&TdmRadical::DOGetText>(this),
                               TFieldSetTextEvent::Bind<&TdmRadical::DOSetText>(this));
}

} // namespace qvx
