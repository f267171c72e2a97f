// Deciphering one catalogue column value: ours beside OpenSSL's DES-ECB on the same bytes.
// Prints the ratio of the two mean times after the usual table.
#include "AnsiText.h"
#include "BuildSettings.h"
#include "DecipherField.h"
#include "OpenSslDes.h"
#include "RatioReporter.h"
#include "Unit_DESCrypt.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace qorvanel::cipher;
using qorvanel::settings::DecipherKey;

namespace {

// A functions text of typical length: about 300 GBK bytes, 600 hexadecimal digits.
const QByteArray &columnValue()
{
    static const QByteArray value = [] {
        QByteArray plain =
            toAnsi(
                QStringLiteral("补气养阴，清热生津。用于气虚阴亏，虚热烦倦，咳喘痰血，内热消渴，口燥咽干。"
                               "本品味甘而微苦，性偏凉，既能补益肺气，又能养肺阴、清肺火，适用于肺气阴两虚之短气喘促，"
                               "咳嗽痰少，或痰中带血；亦能补心气、益心阴，用于心悸失眠，多梦健忘。"
                               "又能清热生津止渴，治热病气津两伤之身热汗多、口渴心烦。"))
                .value();
        plain.append((8 - plain.size() % 8) % 8, '\0');
        return qorvanel::testsupport::openSslDesEcb(FoldKeyText(DecipherKey), plain, true).toHex().toUpper();
    }();
    return value;
}

void BM_DecipherHexText(benchmark::State &state)
{
    const QByteArray &value = columnValue();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecipherHexText(value, DecipherKey));
    }
    state.SetBytesProcessed(state.iterations() * value.size() / 2);
}
BENCHMARK(BM_DecipherHexText);

// What the description shows: the stored text to GBK bytes, deciphered, and back to text.
void BM_DecipherField(benchmark::State &state)
{
    const QString stored = QString::fromLatin1(columnValue());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decipherField(stored, DecipherKey));
    }
    state.SetBytesProcessed(state.iterations() * stored.size() / 2);
}
BENCHMARK(BM_DecipherField);

// The same job with OpenSSL doing the DES: hex to bytes, key set up per value, cut at the first zero.
void BM_OpenSslDesEcb(benchmark::State &state)
{
    const QByteArray &value = columnValue();
    const DesKey key = FoldKeyText(DecipherKey);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qorvanel::testsupport::cutAtFirstZero(
            qorvanel::testsupport::openSslDesEcb(key, QByteArray::fromHex(value), false)));
    }
    state.SetBytesProcessed(state.iterations() * value.size() / 2);
}
BENCHMARK(BM_OpenSslDesEcb);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    qorvanel::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("value: %lld hex digits\n", static_cast<long long>(columnValue().size()));
    reporter.printRatio("DecipherHexText / OpenSSL DES-ECB", "BM_DecipherHexText", "BM_OpenSslDesEcb");
    benchmark::Shutdown();
    return 0;
}
