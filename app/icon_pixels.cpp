// Build tool: writes the window icon's PNG files as a C++ header of 32-bit ARGB pixels, so that
// the program sets its icon at start-up without decoding an image or looking for image plugins.
//
//   icon_pixels OUTPUT.h SIZE=FILE.png...
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

// The whole header is built in memory, and the output is opened only after every image has passed,
// so a bad argument leaves an existing header untouched. Exit code 2 means wrong usage, 1 a
// rejected image or a failed write.
int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icon_pixels OUTPUT.h SIZE=FILE.png...\n");
        return 2;
    }
    QByteArray out = "// Made by icon_pixels from the icon's PNG files at build time.\n"
                     "#pragma once\n\n#include <QtGlobal>\n\nnamespace irrgarten::icon {\n\n";
    QByteArray table = "/// Each size with its pixels, row by row, as 0xAARRGGBB.\n"
                       "struct Pixels {\n    int size;\n    const quint32* argb;\n};\n"
                       "inline constexpr Pixels kSizes[] = {";
    for (int i = 2; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const qsizetype eq = arg.indexOf('=');
        // A size that is no number becomes 0 here and is refused below, since a loaded image is
        // never 0 x 0.
        const int size = arg.left(eq).toInt();
        const QString file = QString::fromLocal8Bit(arg.mid(eq + 1));
        const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
        if (eq <= 0 || image.isNull() || image.size() != QSize(size, size)) {
            std::fprintf(stderr, "icon_pixels: %s is no %d x %d image\n", argv[i], size, size);
            return 1;
        }
        out += "inline constexpr quint32 kArgb" + QByteArray::number(size) + "[] = {";
        for (int y = 0; y < size; ++y) {
            out += "\n   ";
            // Hex digits come without leading zeros, so a transparent red ff0000 is padded to
            // 00ff0000 to keep the alpha byte visible.
            for (int x = 0; x < size; ++x)
                out += " 0x" + QByteArray::number(image.pixel(x, y), 16).rightJustified(8, '0') + ',';
        }
        out += "\n};\n\n";
        // Each entry points to the array written above it, as in {32, kArgb32}; only the first
        // goes without a comma.
        table += (i > 2 ? ", {" : "{") + QByteArray::number(size) + ", kArgb" + QByteArray::number(size) + '}';
    }
    out += table + "};\n\n} // namespace irrgarten::icon\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    // Written bytes may still sit in the buffer, so only the flush shows a full disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
