#pragma once
// DXF export: the model as a line drawing, one LINE per bar, optional text labels (bar
// numbers, design ratios, profiles, node numbers) and optionally the model's layers. Like
// the importers it reaches the model only through services: the node and bar enumerators
// and the host operations. The file is written through a safe replacement, so a failed
// write leaves nothing at the target name.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "OperacoesHost.h"
#include "S_PlugInModule.h"

namespace plat {
class GravacaoSegura;
}

extern "C" {
// -1 gives the node count; a position gives the node's coordinates.
using FuncaoEnumerarNos = std::int32_t (*)(void* contexto, std::int32_t indice, float* x, float* y, float* z);
// -1 gives the bar count; a position gives the positions of the bar's two nodes.
using FuncaoEnumerarBarras = std::int32_t (*)(void* contexto, std::int32_t indice, std::int32_t* noInicial,
                                              std::int32_t* noFinal);
}

// What a DXF export writes besides the bars, as the options dialog gives it.
struct S_OpcoesDxf {
    bool Layers = true;  // the layer table, and each bar on its own layer
    bool Nos = false;    // node numbers
    bool Barras = false; // bar numbers
    bool Perfis = false; // adopted profiles
    bool Perc = false;   // design ratios in percent
    float AlturaTexto = 20.0f;
};

class CExport {
public:
    CExport() = default;
    virtual ~CExport() = default;
    CExport(const CExport&) = delete;
    CExport& operator=(const CExport&) = delete;

    // The base writes nothing.
    virtual int Exportar(const std::string& arquivo);
    // Why the last export failed after the user confirmed it; empty after a cancel.
    const std::string& Erro() const { return erro_; }

    ParServicoHost<FuncaoEnumerarNos> EnumerarNos;
    ParServicoHost<FuncaoEnumerarBarras> EnumerarBarras;
    ParServicoHost<FuncaoHostOperacao> HostOperacao;

protected:
    void DefinirErro(std::string texto) { erro_ = std::move(texto); }

private:
    std::string erro_;
};

class CDxfExport : public CExport {
public:
    // The export with the options as they are set: 0 after writing the file; 1 when an
    // enumerator is not bound or the file could not be written (Erro() says so; nothing is
    // left then).
    int Exportar(const std::string& arquivo) override;
    // The options (as the dialog gives them), then the export.
    int Exportar(const std::string& arquivo, const S_OpcoesDxf& opcoes);
    void DefinirOpcoes(const S_OpcoesDxf& opcoes);

    // The same as Exportar(arquivo).
    int Escrever(const std::string& arquivo);

    // The name with every character of code 32 or below made "_", at most 127 characters.
    static std::string NomeValido(std::string_view nome);
    // The nearest colour number of the drawing's colour table (index 0 becomes 7).
    static int IndiceDaCor(std::int32_t cor);
    // Plan direction of a bar in degrees, 0 to 360; 0 for a vertical bar.
    static double Rotacao(double dx, double dy);

    char NomeDxf[128] = {};
    std::uint8_t ExportarNos = 1;
    std::uint8_t ExportarBarras = 1;
    std::uint8_t ExportarPerfis = 1;
    std::uint8_t ExportarPerc = 1;
    std::uint8_t ExportarReservado = 1; // nothing reads it
    std::uint8_t ExportarLayers = 1;
    float AlturaTexto = 20.0f;

private:
    void CriarArquivo(plat::GravacaoSegura& arquivo);
    void IniciarSecao(const char* nome);
    void FinalizarSecao();
    void IniciarTabela(const char* nome);
    void FinalizarTabela();
    void EscreverTabelaLayers();
    void EscreverLayerModelo(int posicao);
    void EscreverLayer(std::string_view nome, std::int32_t cor);
    void EscreverLinha(std::string_view layer, const float a[3], const float b[3]);
    void EscreverTexto(std::string_view layer, const float p[3], float altura, double rotacao, int horizontal,
                       int vertical, std::string_view texto);
    void EscreverBarra(int i);
    void EscreverNo(int i);
    void FecharArquivo();
    void Linha(std::string_view texto);
    std::string NomeLayer(int posicao);

    plat::GravacaoSegura* arquivo_ = nullptr;
};
