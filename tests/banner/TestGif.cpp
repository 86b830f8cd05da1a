#include "tests/banner/TestGif.h"

namespace {

void PutWord(QByteArray& out, int value)
{
    out += char(value & 0xFF);
    out += char((value >> 8) & 0xFF);
}

// LZW data that never lets the code table grow past three-bit codes: a clear
// code goes before every second pixel, so the data stays valid without a real
// compressor.
QByteArray PixelData(int pixels, int colour)
{
    constexpr int MinCodeSize = 2;
    constexpr int Clear = 1 << MinCodeSize;
    constexpr int End = Clear + 1;
    constexpr int CodeBits = MinCodeSize + 1;

    QByteArray packed;
    quint32 bits = 0;
    int bitCount = 0;
    auto emitCode = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += CodeBits;
        while (bitCount >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            emitCode(Clear);
        emitCode(colour);
    }
    emitCode(End);
    if (bitCount > 0)
        packed += char(bits & 0xFF);

    QByteArray out;
    out += char(MinCodeSize);
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
    return out;
}

} // namespace

QByteArray MakeAnimatedGif(QSize screen, QSize frame, int frames)
{
    QByteArray gif("GIF89a");
    PutWord(gif, screen.width());
    PutWord(gif, screen.height());
    gif += char(0x81); // global colour table of 4 entries
    gif += char(0);    // background colour index
    gif += char(0);    // pixel aspect ratio
    gif += QByteArray::fromHex("0000ff"
                               "ff0000"
                               "00ff00"
                               "ffff00");

    // Loop for ever.
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("03010000") + char(0);

    for (int i = 0; i < frames; ++i) {
        gif += QByteArray::fromHex("21f904");
        gif += char(0x04); // leave the frame in place
        PutWord(gif, 10);  // 0.1 s
        gif += char(0);
        gif += char(0);

        gif += char(0x2C);
        PutWord(gif, 0);
        PutWord(gif, 0);
        PutWord(gif, frame.width());
        PutWord(gif, frame.height());
        gif += char(0);
        gif += PixelData(frame.width() * frame.height(), 1 + i % 3);
    }
    gif += char(0x3B);
    return gif;
}
