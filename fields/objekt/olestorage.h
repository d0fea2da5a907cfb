// Reading what an embedded object of an older layout tells about itself, without an object server: its length in
// the container's stream form and the class named in its compound file.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace olestorage {

// The container's stream form begins with this signature, the drawing aspect and the length of the compound file.
constexpr uint32_t StreamSignature = 0x434F4442;
constexpr int StreamHeaderSize = 12;

// The length of the whole object (header and compound file) when Data begins with a valid header whose length
// fits into Available bytes (without it: into Data); -1 otherwise.
qint64 FramedObjectLength(const QByteArray& Data, qint64 Available = -1);

// The class of the object: the program identifier its compound file stores, else its user type name; empty when
// the data is no readable compound file or names no class. The header of the stream form may precede the file.
QString ObjectClassName(const QByteArray& Data);

} // namespace olestorage
