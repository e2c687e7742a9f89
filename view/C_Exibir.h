#pragma once
// What the drawing shows and how: switches for every kind of label and symbol, the cursor
// size, the rubber band, the two drawing fonts, the view preset, the deformed shape and the
// diagrams, the highlighted bar and node, and a few behaviour switches. One per view; the
// settings file fills most of it and the forms reach it through the view's keyed options.
// Fields marked "settings" start at 0 here and take their first value from the settings file.
#include <cstdint>

#include "Canvas.h"

// What the drawing can use, checked alike by the settings reader and the keyed options: a
// hatch spacing of 0 would never end a diagram's hatch, and font heights are computed from
// the size in pixels.
inline constexpr std::int32_t TamanhoFonteMinimo = 1;
inline constexpr std::int32_t TamanhoFonteMaximo = 1000;
inline bool TamanhoFonteValido(std::int32_t tamanho) {
    return tamanho >= TamanhoFonteMinimo && tamanho <= TamanhoFonteMaximo;
}
inline bool EspacamentoDiagramaValido(std::int32_t pixels) {
    return pixels >= 1 && pixels <= 1000;
}
// Report decimal places as the preferences offer them (0..4); any other count takes the
// default 2.
inline constexpr std::int32_t CasasDecimaisMinimo = 0, CasasDecimaisMaximo = 4;
inline std::int32_t CasasDecimaisValidas(std::int32_t casas) {
    return casas < CasasDecimaisMinimo || casas > CasasDecimaisMaximo ? 2 : casas;
}
// Diagram styles, as the preferences offer them: 0 filled, 1 lines, 2 outline.
inline constexpr std::int32_t EstiloDiagramaMaximo = 2;

class CExibir {
public:
    CExibir();

    std::uint8_t Combinadas = 0;       // settings
    std::uint8_t VigasMistas = 0;      // settings
    std::uint8_t Descontinuidades = 0; // settings
    std::uint8_t NosSR = 0;            // settings
    std::uint8_t Coordenadas = 0;
    std::uint8_t Eixos = 1;
    std::uint8_t EixosLocais = 0; // settings
    std::uint8_t Travamento = 0;  // settings
    std::uint8_t NumNos = 0;
    std::uint8_t NumBarras = 0;
    std::uint8_t NumLig = 0;
    std::uint8_t TipoBarras = 0; // settings
    std::uint8_t Nomes = 0;      // settings
    std::uint8_t MarcaPontos = 1;
    std::uint8_t ExibirDR = 1; // rigid-diaphragm bars
    std::int32_t CurSize = 10;
    // Rubber band: 0 none, 1 polyline, 2 rectangle, 3 pan, 4 line from a model point,
    // 6 orbit markers, 7 orthogonal line.
    std::uint8_t ModoElastico = 0;
    std::int32_t AncoraX = 0, AncoraY = 0;
    std::int32_t AtualX = 0, AtualY = 0;
    std::uint8_t ElasticoDesenhado = 0;
    std::uint8_t Sombra = 0;
    std::uint8_t Vinculos = 1;
    std::uint8_t EcoMensagens = 1;
    std::uint8_t ValorCC = 0;
    std::uint8_t ValorCD = 0;
    std::uint8_t NomePerfil = 0;
    std::uint8_t ExibirSecao = 0;
    std::uint8_t PercentualDim = 0;
    std::uint8_t DimCor = 0;
    std::uint8_t DimPerc = 1;       // kept for the settings and the preferences form only
    std::uint8_t PercentualLig = 0; // settings
    std::uint8_t CorLig = 0;        // settings
    // View preset: 0 free (or plan XY), 1 XZ, 2 YZ, 3 iso SW, 4 iso SE, 5 iso NW, 6 iso NE.
    std::uint8_t Proj = 0;
    plat::Fonte Fonte;  // labels and both canvases
    plat::Fonte Fonte2; // exchanged with the preferences form
    std::uint8_t Deformada = 0;
    float FatorDeform = 1.0f;
    std::uint8_t AbrirModoAntigo = 0; // option key "Geracao"
    std::uint8_t Backup = 1;          // ".bak" copy on save
    std::int32_t BarraSaliente = -1;
    std::int32_t NoSaliente = -1;
    std::int32_t EstiloDiagrama = 0;
    std::int32_t DistanciaEntreLinhasDiagrama = 10;
    std::uint8_t ExibirDiagramas = 0;
    std::uint8_t ValoresDiagramas = 0; // settings
    std::uint8_t ExibirRelatorio = 0;
    std::uint8_t VerificarFlecha = 0;
    float FatorDiagrama = 0.1f;
    float ElasticoModeloX = 0, ElasticoModeloY = 0, ElasticoModeloZ = 0;
    float ElasticoFimX = 0, ElasticoFimY = 0;
    float TamanhoDiagrama = 0;                                   // settings
    std::uint8_t ExibirValoresDosDiagramasPequenos = 0;          // settings
    std::uint8_t DesenharDiagramaPlanoTela = 0;                  // settings
    float FatorParaExibirValorDiagramaPequeno = 0;               // settings
    std::uint8_t DesenharDeformadaIgnorandoLayersInvisiveis = 0; // settings
    std::uint8_t DesenharTextos = 1;                             // cleared during orbit drags and wheel zooms
};
