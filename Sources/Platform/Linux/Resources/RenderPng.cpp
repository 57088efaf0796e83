// Renders an SVG drawing to a square PNG of the given size, for resources the
// program loads as PNG files:  RenderPng IN.svg OUT.png PIXELS
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: RenderPng IN.svg OUT.png PIXELS\n");
        return 2;
    }
    const int pixels = std::atoi(argv[3]);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || pixels <= 0) {
        std::fprintf(stderr, "Couldn't read %s\n", argv[1]);
        return 1;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "Couldn't write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
