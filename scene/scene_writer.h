#pragma once
// Saving a frame hierarchy as X-format scene text that LoadSceneFile reads back: the header
// line, the template declarations when the flags have D3DRMXOFSAVE_TEMPLATES, each named mesh
// once (frames refer to it by name), the frames with their transforms, and the YF_Light and
// YF_Wrap records of the lights and texture wraps.
//
// The whole text is made in memory and then replaces the file at once: a failed save leaves
// the file as it was. Results: D3DRMERR_BADVALUE for a null frame or file name, a mesh
// builder's or frame's own failure, D3DRMERR_FILENOTFOUND when the file cannot be written.
// LastLoadResult (scene/scene_reader.h) is set to the result. Nothing is reported here.

#include "platform/rm/interface/rm.h"
#include "platform/rm/interface/xfile_encoding.h"

#include <string_view>

// The scene with its custom templates and records. format is not used: the text form is
// always written. saveFlags: D3DRMXOFSAVE_* for the meshes, D3DRMXOFSAVE_TEMPLATES for the
// template declarations.
HRESULT SaveSceneFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMXOFFORMAT format,
                      D3DRMSAVEOPTIONS saveFlags);

// The same without the custom templates and records; a format other than D3DRMXOF_TEXT gives
// D3DRMERR_NOTDONEYET.
HRESULT SaveStandardSceneFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMXOFFORMAT format,
                              D3DRMSAVEOPTIONS saveFlags);

// SaveSceneFile for what the frame holds: its meshes and child frames become the text's
// top-level objects and the frame itself (its name and transform) is not written, so a scene
// loaded into an empty frame reads back as it was. encoding: the text as it is, or that text in
// another X-format encoding (rm::EncodeXFileText: binary data keeps the custom records, which
// a load passes over; compressed text keeps them readable). trailingObjects, X-format text of
// further top-level objects (a scene's animation sets), goes after the scene's own in the same
// file, written in one piece with it.
HRESULT SaveSceneContentsFile(IDirect3DRMFrame* frame, const char* fileName, D3DRMSAVEOPTIONS saveFlags,
                              rm::XFileEncoding encoding = rm::XFileEncoding::Text,
                              std::string_view trailingObjects = {});
