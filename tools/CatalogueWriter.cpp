#include "CatalogueWriter.h"

#include "AnsiText.h"
#include "Unit_DESCrypt.h"

#include <QFile>

#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace qorvanel::tools {

namespace {

// The table as the program reads it: 14 columns in this order, names and types fixed.
constexpr char Schema[] = R"(
CREATE TABLE db (
    编号 INTEGER PRIMARY KEY,
    图像 TEXT,
    中药名 TEXT,
    中药分类 TEXT,
    拼音 TEXT,
    拉丁语 TEXT,
    别名 TEXT,
    药部 TEXT,
    性状 TEXT,
    性味 TEXT,
    归经 TEXT,
    功能 TEXT,
    用法 TEXT,
    禁忌 TEXT
);
CREATE INDEX id ON db (图像);
)";

constexpr char Insert[] = "INSERT INTO db (编号, 图像, 中药名, 中药分类, 拼音, 拉丁语, 别名, 药部, 性状, 性味, 归经, "
                          "功能, 用法, 禁忌) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";

// Table column order differs from the source's in one place: 中药分类 comes before 拼音.
constexpr std::array<SourceColumn, SourceColumnCount> TableOrder = {Name,      Category,   Pinyin,     Latin,
                                                                    Aliases,   SourcePart, Appearance, NatureFlavour,
                                                                    Meridians, Functions,  Usage,      Cautions};

using Database = std::unique_ptr<sqlite3, decltype(&sqlite3_close)>;
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

[[noreturn]] void fail(sqlite3 *db, const QString &what)
{
    throw std::runtime_error(QStringLiteral("%1: %2")
                                 .arg(what, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "out of memory"))
                                 .toStdString());
}

void bindText(sqlite3 *db, sqlite3_stmt *statement, int index, const QString &text)
{
    if (text.isEmpty()) {
        if (sqlite3_bind_null(statement, index) != SQLITE_OK) {
            fail(db, QStringLiteral("binding"));
        }
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        fail(db, QStringLiteral("binding"));
    }
}

} // namespace

QByteArray encipherHexText(const QString &text, QByteArrayView keyText)
{
    std::optional<QByteArray> bytes = cipher::toAnsi(text);
    if (!bytes) {
        throw std::runtime_error("text has a character that GBK cannot encode");
    }
    bytes->append((8 - bytes->size() % 8) % 8, '\0');
    cipher::MakeSubkeys(cipher::FoldKeyText(keyText), cipher::EncipherOrder);
    auto *data = reinterpret_cast<std::uint8_t *>(bytes->data());
    for (qsizetype offset = 0; offset < bytes->size(); offset += 8) {
        cipher::DesDecipherBlock(data + offset, data + offset); // the enciphering schedule makes this encipher
    }
    return bytes->toHex().toUpper();
}

void writeCatalogue(const std::vector<HerbRecord> &records, const QString &path, QByteArrayView keyText)
{
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        sqlite3 *handle = nullptr;
        const int opened = sqlite3_open_v2(QFile::encodeName(partial).constData(), &handle,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const Database db(handle, &sqlite3_close);
        if (opened != SQLITE_OK) {
            fail(handle, QStringLiteral("cannot create %1").arg(partial));
        }
        if (sqlite3_exec(db.get(), "PRAGMA journal_mode = OFF; BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db.get(), Schema, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(db.get(), QStringLiteral("cannot create the table"));
        }
        sqlite3_stmt *prepared = nullptr;
        if (sqlite3_prepare_v2(db.get(), Insert, -1, &prepared, nullptr) != SQLITE_OK) {
            fail(db.get(), QStringLiteral("cannot prepare the insert"));
        }
        const Statement insert(prepared, &sqlite3_finalize);

        int number = 0;
        for (const HerbRecord &record : records) {
            ++number;
            sqlite3_reset(insert.get());
            sqlite3_bind_int(insert.get(), 1, number);
            bindText(db.get(), insert.get(), 2, QString::number(number + 1));
            for (std::size_t i = 0; i < TableOrder.size(); ++i) {
                const SourceColumn column = TableOrder[i];
                const QString value = record.field(column);
                const int index = static_cast<int>(i) + 3;
                bindText(db.get(), insert.get(), index,
                         isEnciphered(column) && !value.isEmpty() ? QString::fromLatin1(encipherHexText(value, keyText))
                                                                  : value);
            }
            if (sqlite3_step(insert.get()) != SQLITE_DONE) {
                fail(db.get(), QStringLiteral("cannot insert %1").arg(record.field(Name)));
            }
        }
        if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(db.get(), QStringLiteral("cannot commit"));
        }
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        throw std::runtime_error(QStringLiteral("cannot move %1 into place").arg(partial).toStdString());
    }
}

} // namespace qorvanel::tools
