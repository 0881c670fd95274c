/*
 * Gathers a file's name, folder, size, times and the product version into lines of text and shows
 * them in a message dialog. PropertiesText does the collecting, and both public functions go
 * through the same dialog builder.
 */
#include "data/FileProperties.h"

#include "environment/GBText.h"
#include "environment/PivotraINI.h"
#include "platform/core/DateTime.h"
#include "platform/core/OSServices.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace qvx {

using namespace plat;

namespace {

// Seconds since 1970 as a date-time value of this machine's time zone.
TDateTime LocalDateTime(time_t seconds)
{
    tm local{};
    localtime_r(&seconds, &local);
    // The tm structure counts years from 1900 and months from 0. Its seconds can reach 60 for a
    // leap second, hence the cap at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)
        + EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), 0);
}

std::string Line(std::u8string_view label, const std::string& value)
{
    return GBText(label) + value + "\r\n";
}

std::string ProductVersion()
{
    // A failure to read the settings must not prevent the dialog, so it becomes "", shown as "-".
    try {
        TPivotraIniC ini;
        return ini.ProductVersion;
    } catch (const std::exception&) {
        return {};
    }
}

std::string PropertiesText(const std::string& fileName)
{
    std::string text = Line(u8"名称: ", ExtractFileName(fileName)) + Line(u8"位置: ", ExtractFilePath(fileName));
    struct stat info {};
    // When stat fails, the name and folder lines are kept and a notice replaces the rest.
    if (stat(fileName.c_str(), &info) != 0)
        return text + GBText(u8"无法读取此文件。");
    text += Line(u8"大小: ", std::to_string(info.st_size) + " bytes");
    text += Line(u8"修改时间: ", FormatDateTime("yyyy/mm/dd hh:nn:ss", LocalDateTime(info.st_mtime)));
    text += Line(u8"访问时间: ", FormatDateTime("yyyy/mm/dd hh:nn:ss", LocalDateTime(info.st_atime)));
    const std::string version = ProductVersion();
    text += Line(u8"版本: ", version.empty() ? "-" : version);
    return text;
}

} // namespace

TForm* CreateFilePropertiesDialog(const std::string& fileName)
{
    TForm* dialog = CreateMessageDialog(PropertiesText(fileName), TMsgDlgType::mtInformation, mbOK);
    dialog->SetCaption(ExtractFileName(fileName) + GBText(u8" 属性"));
    return dialog;
}

void ShowFileProperties(const std::string& fileName)
{
    // The deleter calls Free, so the dialog is released even if ShowModal raises.
    std::unique_ptr<TForm, void (*)(TForm*)> dialog(CreateFilePropertiesDialog(fileName),
                                                    [](TForm* form) { form->Free(); });
    dialog->ShowModal();
}

} // namespace qvx
