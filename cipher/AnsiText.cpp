#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace qorvanel::cipher {

// Debian's Qt reaches GBK through ICU: encodingForName("GBK") knows nothing of it, but the
// constructors taking a name do.
constexpr char CodePageName[] = "GBK";

std::optional<QByteArray> toAnsi(QStringView text)
{
    QStringEncoder encoder(CodePageName, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.isValid() || encoder.hasError()) {
        return std::nullopt;
    }
    return bytes;
}

QString fromAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder(CodePageName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace qorvanel::cipher
