// The anchor of the shell's start: the least a Qt program must do to show
// the parameter record. It reads the three options of one company's record
// from the SQLite file, computes one Argon2id hash at the interactive cost
// (what a login verifies), shows three check boxes and exits.
//   anchor_qt_record DATABASE COMPANY [SCREENSHOT_FOLDER]
#include <QApplication>
#include <QCheckBox>
#include <QVBoxLayout>
#include <QWidget>

#include <sodium.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// MB001, MB002 and MB011 of the company's record; false when it has none.
bool ReadOptions(const char* path, const char* company, std::array<bool, 3>& options)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT MB001, MB002, MB011 FROM WOPMB WHERE COMPANY = ?", -1, &stmt, nullptr)
            == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, company, -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                options[static_cast<std::size_t>(c)] = text && text[0] == 'Y';
            }
            found = true;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return found;
}

bool HashOnce()
{
    unsigned char key[32];
    unsigned char salt[crypto_pwhash_SALTBYTES] = {};
    const char password[] = "anchor-password";
    return sodium_init() >= 0
        && crypto_pwhash(key, sizeof key, password, sizeof password - 1, salt, crypto_pwhash_OPSLIMIT_INTERACTIVE,
               crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
            == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATABASE COMPANY [SCREENSHOT_FOLDER]\n", argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    std::array<bool, 3> options{};
    if (!ReadOptions(argv[1], argv[2], options) || !HashOnce()) {
        std::fprintf(stderr, "anchor: no record of %s in %s, or no hash\n", argv[2], argv[1]);
        return 2;
    }
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (bool option : options) {
        auto* box = new QCheckBox(QStringLiteral("option"), &window);
        box->setChecked(option);
        layout->addWidget(box);
    }
    window.show();
    QApplication::processEvents();
    if (argc > 3)
        window.grab().save(QString::fromLocal8Bit(argv[3]) + QStringLiteral("/shown.png"));
    return 0;
}
