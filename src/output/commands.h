// The output commands of the menus besides printing (output/printing.h):
// the web page tag of the notebook and the exports of the graph nearest
// the selection (output/graphexport.cpp, output/vrml.cpp), which raise
// 13308 when there is none and write nothing when the chooser is
// cancelled.
#pragma once

// Puts the embedding tag of the active notebook's file on the clipboard as
// text, after telling (message 13333) when the file's name does not end in
// ".vkp"; without an active notebook view nothing happens.
void DoCopyHTMLEmbedder();
// 'E' EPS, 'A' (or 'E' with Alt held) Illustrator-style EPS, any other a
// picture file.
void GenerateEPSPICT(char kind);
// The surfaces of the graph as a VRML 1.0 scene.
void DoGenerateVRML();
