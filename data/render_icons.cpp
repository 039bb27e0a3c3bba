// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon (an SVG) as the PNG files of the icon theme's usual sizes:
//   render_icons ICON.svg OUT_FOLDER SIZE...
// writes OUT_FOLDER/SIZE.png for each size. Run at build time on Qt's offscreen platform.
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: render_icons ICON.svg OUT_FOLDER SIZE...\n");
        return 2;
    }
    // The SVG icon engine (Qt's plugin) draws the picture at each size.
    const QIcon icon(QString::fromLocal8Bit(argv[1]));
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            return 2;
        }
        const QPixmap image = icon.pixmap(size, size);
        if (image.isNull() || image.width() != size) {
            std::fprintf(stderr, "render_icons: cannot draw %s at %d\n", argv[1], size);
            return 1;
        }
        if (!image.save(out.filePath(QString::number(size) + QStringLiteral(".png")))) {
            std::fprintf(stderr, "render_icons: cannot write size %d\n", size);
            return 1;
        }
    }
    return 0;
}
