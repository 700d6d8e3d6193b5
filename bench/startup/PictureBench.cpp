// One paint's picture: DrawPictureFile of a picture file of the user's own (240 x 290 jpg, the
// photo's size), which decodes the file once and keeps it while the file stays the same, beside
// the plain floor (drawPixmap of a pixmap already in memory) and what a paint cost when every
// paint read the file (QImageReader, then drawImage). Run with
//   picture_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>

#include "dialogs/CImageFile.h"
#include "platform/Environment.h"

namespace {

QString gFolder;
const QString kName = QStringLiteral("picture.jpg");

QString PicturePath() {
    return gFolder + QLatin1Char('/') + kName;
}

void BM_Pictures_DrawFile(benchmark::State& state) {
    zel::Folders folders{gFolder, gFolder, gFolder};
    QImage canvas(240, 294, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        benchmark::DoNotOptimize(zel::DrawPictureFile(painter, folders, kName, 0, 0));
    }
}
BENCHMARK(BM_Pictures_DrawFile)->Unit(benchmark::kMicrosecond);

void BM_Plain_DrawPixmap(benchmark::State& state) {
    const QPixmap picture = QPixmap::fromImage(QImageReader(PicturePath()).read());
    QImage canvas(240, 294, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.drawPixmap(0, 0, picture);
    }
}
BENCHMARK(BM_Plain_DrawPixmap)->Unit(benchmark::kMicrosecond);

void BM_Plain_DecodeAndDraw(benchmark::State& state) {
    QImage canvas(240, 294, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, QImageReader(PicturePath()).read());
    }
}
BENCHMARK(BM_Plain_DecodeAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gFolder = dir.path();
    // A photograph-like picture: a gradient, which a jpg does not store in a few bytes.
    QImage photo(240, 290, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x, y % 256, (x * y) % 256));
    if (!photo.save(PicturePath())) {
        std::fprintf(stderr, "cannot write the picture\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
