#pragma once
// Writing a mesh builder as an X-format file: text, binary or compressed binary.

#include "platform/rm/objects/meshbuilder_impl.h"

#include <string>

namespace rm::xfile {

// The text of a whole file: header line, the template declarations when the options ask for
// them, then "Mesh <name> {" and its body. Lines stay under 256 characters.
// pointedFloats: every float is written with a point or an exponent (for TextToBinary).
std::string WriteMeshFile(const MeshBuilder& builder, D3DRMSAVEOPTIONS options, bool pointedFloats = false);

// Whether format is one Save writes: text, binary or compressed.
bool KnownFormat(D3DRMXOFFORMAT format);
// The file in the format: the text above, its binary form (32-bit floats), or that binary
// form compressed ("bzip").
std::string WriteMeshFile(const MeshBuilder& builder, D3DRMSAVEOPTIONS options, D3DRMXOFFORMAT format);

}  // namespace rm::xfile
