#include "HerbSource.h"

#include "AnsiText.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>

namespace qorvanel::tools {

namespace {

// Text columns of the table hold at most 255 characters; the three memo columns have no limit.
constexpr qsizetype TextColumnLimit = 255;

const QString PlateKey = QStringLiteral("图版");

bool isRequired(int column)
{
    return column == Name || column == Pinyin || column == Usage;
}

QString herbOf(const HerbRecord &record)
{
    return record.fields[Name].value_or(QString());
}

void checkRecord(const HerbRecord &record, int lastLine)
{
    const QString herb = herbOf(record);
    for (int column = 0; column < SourceColumnCount; ++column) {
        if (!record.fields[column]) {
            throw SourceError(record.file, lastLine, herb,
                              QStringLiteral("the record ends before \"%1:\"").arg(sourceColumnNames()[column]));
        }
    }
    if (!record.plate) {
        throw SourceError(
            record.file, record.line, herb,
            QStringLiteral("no \"%1:\" line after \"%2:\"").arg(PlateKey, sourceColumnNames()[Appearance]));
    }
    for (int column = 0; column < SourceColumnCount; ++column) {
        const QString &value = *record.fields[column];
        const QString &key = sourceColumnNames()[column];
        if (isRequired(column) && value.isEmpty()) {
            throw SourceError(record.file, record.line, herb, QStringLiteral("\"%1\" must not be empty").arg(key));
        }
        if (!isEnciphered(column) && value.size() > TextColumnLimit) {
            throw SourceError(record.file, record.line, herb,
                              QStringLiteral("\"%1\" is longer than %2 characters").arg(key).arg(TextColumnLimit));
        }
        if (!cipher::toAnsi(value)) {
            throw SourceError(record.file, record.line, herb,
                              QStringLiteral("\"%1\" has a character that GBK cannot encode").arg(key));
        }
    }
    const QString category = record.field(Category).section(QChar(0x00B7), 0, 0);
    if (!record.field(Category).isEmpty() && !herbCategories().contains(category)) {
        throw SourceError(record.file, record.line, herb,
                          QStringLiteral("unknown category \"%1\"").arg(record.field(Category)));
    }
}

} // namespace

SourceError::SourceError(const QString &file, int line, const QString &herb, const QString &message)
    : std::runtime_error(QStringLiteral("%1:%2: %3: %4")
                             .arg(file)
                             .arg(line)
                             .arg(herb.isEmpty() ? QStringLiteral("(no name yet)") : herb, message)
                             .toStdString())
{}

const std::array<QString, SourceColumnCount> &sourceColumnNames()
{
    static const std::array<QString, SourceColumnCount> names = {
        QStringLiteral("中药名"),   QStringLiteral("拼音"), QStringLiteral("拉丁语"), QStringLiteral("别名"),
        QStringLiteral("中药分类"), QStringLiteral("药部"), QStringLiteral("性状"),   QStringLiteral("性味"),
        QStringLiteral("归经"),     QStringLiteral("功能"), QStringLiteral("用法"),   QStringLiteral("禁忌")};
    return names;
}

const QStringList &herbCategories()
{
    static const QStringList categories = {
        QStringLiteral("解表药"),         QStringLiteral("清热药"),         QStringLiteral("泻下药"),
        QStringLiteral("祛风湿药"),       QStringLiteral("化湿药"),         QStringLiteral("利水渗湿药"),
        QStringLiteral("温里药"),         QStringLiteral("理气药"),         QStringLiteral("消食药"),
        QStringLiteral("驱虫药"),         QStringLiteral("止血药"),         QStringLiteral("活血化瘀药"),
        QStringLiteral("化痰止咳平喘药"), QStringLiteral("安神药"),         QStringLiteral("平肝息风药"),
        QStringLiteral("开窍药"),         QStringLiteral("补虚药"),         QStringLiteral("收涩药"),
        QStringLiteral("涌吐药"),         QStringLiteral("攻毒杀虫止痒药"), QStringLiteral("拔毒化腐生肌药")};
    return categories;
}

std::vector<HerbRecord> readHerbSources(const QStringList &files)
{
    std::vector<HerbRecord> records;
    QHash<QString, QString> seen; // name -> where it was first defined

    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            throw SourceError(path, 0, QString(), QStringLiteral("cannot be read: %1").arg(file.errorString()));
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8.decode(file.readAll());
        if (utf8.hasError()) {
            throw SourceError(path, 0, QString(), QStringLiteral("is not valid UTF-8"));
        }

        std::optional<HerbRecord> current;
        int nextColumn = 0;
        const auto finish = [&](int lastLine) {
            if (!current) {
                return;
            }
            checkRecord(*current, lastLine);
            const QString name = current->field(Name);
            const QString here = QStringLiteral("%1:%2").arg(current->file).arg(current->line);
            if (seen.contains(name)) {
                throw SourceError(current->file, current->line, name,
                                  QStringLiteral("duplicate herb, first defined at %1").arg(seen.value(name)));
            }
            seen.insert(name, here);
            records.push_back(std::move(*current));
            current.reset();
            nextColumn = 0;
        };

        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int index = 0; index < lines.size(); ++index) {
            const int lineNumber = index + 1;
            QString line = lines[index];
            if (line.endsWith(QLatin1Char('\r'))) {
                line.chop(1);
            }
            if (line.trimmed().isEmpty()) {
                finish(lineNumber - 1);
                continue;
            }
            if (line.startsWith(QLatin1Char('#'))) {
                continue;
            }
            const QString herb = current ? herbOf(*current) : QString();
            const qsizetype colon = line.indexOf(QLatin1String(":"));
            if (colon <= 0) {
                throw SourceError(path, lineNumber, herb, QStringLiteral("malformed line, expected \"key: value\""));
            }
            const QString key = line.left(colon);
            if (key == PlateKey) {
                if (!current || nextColumn != Appearance + 1 || current->plate) {
                    throw SourceError(path, lineNumber, herb,
                                      QStringLiteral("\"%1:\" belongs right after \"%2:\"")
                                          .arg(PlateKey, sourceColumnNames()[Appearance]));
                }
                try {
                    current->plate = parsePlateDescription(QStringView(line).mid(colon + 1).trimmed());
                } catch (const DescriptionError &error) {
                    throw SourceError(path, lineNumber, herb,
                                      QStringLiteral("%1: %2").arg(PlateKey, QString::fromStdString(error.what())));
                }
                continue;
            }
            if (nextColumn >= SourceColumnCount || key != sourceColumnNames()[nextColumn]) {
                const QString expected = nextColumn < SourceColumnCount
                                             ? QStringLiteral("\"%1:\"").arg(sourceColumnNames()[nextColumn])
                                             : QStringLiteral("a blank line");
                throw SourceError(path, lineNumber, herb,
                                  QStringLiteral("malformed line \"%1\", expected %2").arg(line.left(40), expected));
            }
            if (!current) {
                current = HerbRecord{path, lineNumber, {}, std::nullopt};
            }
            current->fields[nextColumn++] = line.mid(colon + 1).trimmed();
        }
        finish(static_cast<int>(lines.size()));
    }
    return records;
}

} // namespace qorvanel::tools
