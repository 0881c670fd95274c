/*
 * Keeps the system's coded messages in a constant table and writes them to the database through a
 * CatalogRepository. SystemMessages gives read access to the table as it stands in UTF-8, while
 * SeedSystemMessages converts each Chinese text to GB on its way to storage. Both use the same
 * array, so a message added there reaches readers and database alike.
 */
#include "appserver/storage/SeedMessages.h"

#include "appserver/storage/CatalogRepository.h"

#include "platform/core/CodePage.h"

namespace appsv::storage {

namespace {

// Placeholders follow the format function: "%s" takes the caller's argument.
constexpr SystemMessage kMessages[] = {
    { "W", "000001", "读取资料时发生错误,请稍后再试!", "The record could not be read. Please try again later." },
    { "C", "000002", "资料已修改但尚未保存,确定要放弃修改吗?",
        "The record has changed and is not saved. Discard the changes?" },
    { "E", "000003", "[%s]必须输入,不可空白!", "[%s] must be filled in." },
    { "E", "000004", "您没有使用此作业的权限,请与系统管理员联系!",
        "You have no rights for this program. Please contact the system administrator." },
    { "E", "000005", "日期错误,请重新输入!", "Invalid day or date. Please enter it again." },
    { "E", "000008", "资料保存失败!", "The record could not be saved." },
    { "E", "000009", "您没有修改这笔资料的权限,资料未保存!", "You have no right to modify this record; it was not saved." },
    { "E", "000015", "读取不到系统安装设定,请重新安装系统!",
        "The installation settings cannot be found. Please reinstall the system." },
    { "E", "000016", "未设定应用服务器,请检查客户端设定档!",
        "No application server is configured. Please check the client configuration file." },
    { "E", "000032", "作业程序无法启动:%s", "The program could not be started: %s" },
    { "E", "000038", "作业启动参数不完整,无法执行!", "The program's start parameters are incomplete; it cannot run." },
    { "E", "100002", "月份错误,请输入01至12!", "Invalid month. Enter 01 to 12." },
    { "E", "100187", "时间或时数错误,请重新输入!", "Invalid time or duration. Please enter it again." },
    { "E", "100313", "找不到要维护的资料!", "The record to edit does not exist." },
    { "E", "100314", "资料超过一笔,无法维护!", "More than one record was found; it cannot be edited." },
    { "E", "200820", "年份必须介于1753至9999之间!", "The year must be between 1753 and 9999." },
};

} // namespace

// The span refers to the static array, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const SystemMessage> SystemMessages()
{
    return kMessages;
}

// Opens no transaction itself. Inside a caller's transaction the messages are stored or undone
// with the rest of its work, as in SeedInstallation and SeedDemo.
void SeedSystemMessages(Connection& connection)
{
    CatalogRepository catalog(connection);
    for (const SystemMessage& message : kMessages)
        catalog.PutMessage(message.Type, message.Code, plat::FromUtf8(message.TextUtf8, plat::CP_GB), message.English);
}

} // namespace appsv::storage
