#pragma once
// The schematic symbol of a bar's steel section (a channel, an angle, an I, a tube...), drawn
// across the bar at its midpoint on the design page. The shape comes from the first word of
// the profile name in the bar's design record and is laid out in a fixed box of 20 cm by
// 20 cm, whatever the profile's real size; the points are stored on the bar (SecaoPontos1,
// SecaoPontos2 and their last-point indices) in model coordinates, where the bar drawing
// projects them.
#include <string_view>

class CLinha;

class TDesenhoPerfil {
public:
    TDesenhoPerfil() = default;
    ~TDesenhoPerfil() = default;

    // Builds the symbol of the bar and places it on the bar.
    void GerarContorno(CLinha& barra);
    // The shape code of the current bar's profile name: -2 for the names "x" and "TR", -1
    // for a name without a word or whose first word is not a known family.
    int TipoPerfil() const;
    // The symbol in section coordinates (x = 0; y across, z up), in a box of the given
    // width and height in centimetres, turned by the section's quarter turns.
    void GerarSecao(float largura, float altura);
    // The symbol moved into model coordinates about the bar's midpoint.
    void PosicionarContorno();

    // The shape code of a profile name (the table of families).
    static int TipoPerfil(std::string_view nomePerfil);

private:
    CLinha* barra_ = nullptr;
};
