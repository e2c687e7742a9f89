/*
 * Writes the model as a DXF text drawing, pulling bars, nodes and layers by position from the host
 * services and emitting them as pairs of lines, a group code and its value. Escrever drives the
 * run: it opens the output, writes the sections in order with the layer table ahead of the
 * entities, and confirms the file at the end. The text goes out through arquivo_, which is set
 * only while Escrever runs. Layer names pass through one normalisation, so an entity and its table
 * entry agree on the spelling.
 */
#include "C_DxfExport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "Arquivos.h"
#include "C_DxfImport.h"
#include "Numeros.h"
#include "S_DadosDimensionamento.h"
#include "Texto.h"

namespace {

// Shared by the layer table and the node labels, which must name the same layer.
constexpr const char* LayerNos = "Nós";
// Stands in for the model's layers when they are not exported, so it has no entry in the layer
// table.
constexpr const char* LayerBarras = "Barras";
constexpr std::int32_t CorNos = 0xFFFFFF;
// Exact, so that a bar along y is turned by 90 and not by 90.000003.
constexpr double GrausPorRadiano = 180.0 / 3.14159265358979323846;
// Room of the layer names the host copies (its operation writes at most 255 characters).
constexpr std::size_t EspacoNomeLayer = 256;

// Text justification codes of the drawing.
constexpr int JustificarCentro = 1;
// Vertical codes: base puts the text above its point, top hangs it below, so a bar's two labels do
// not overlap.
constexpr int JustificarBase = 1, JustificarMeio = 2, JustificarTopo = 3;

std::string Real(double v) {
    return plat::FormatarC("%f", v);
}

} // namespace

int CExport::Exportar(const std::string&) {
    return 0;
}

// The comparison is unsigned because accented letters are above 127 and, as signed chars, would
// count as negative and become "_". "Nós" therefore stays as it is, while "Layer 1" becomes
// "Layer_1".
std::string CDxfExport::NomeValido(std::string_view nome) {
    std::string valido(nome.substr(0, sizeof NomeDxf - 1));
    for (char& c : valido)
        if (static_cast<unsigned char>(c) <= 32) c = '_';
    return valido;
}

// Red is the low byte of the colour. The start value 1000 exceeds the largest possible distance,
// about 441.7 from black to white, so some index is always chosen. The strict comparison keeps the
// lowest of equal entries: pure red gives 1, though 10 holds the same colour.
int CDxfExport::IndiceDaCor(std::int32_t cor) {
    const int r = cor & 0xFF, g = (cor >> 8) & 0xFF, b = (cor >> 16) & 0xFF;
    double melhor = 1000.0;
    int indice = 0;
    for (int i = 0; i < 256; ++i) {
        const std::int32_t c = CDxfImport::CorDoIndice(i);
        const double dr = r - (c & 0xFF), dg = g - ((c >> 8) & 0xFF), db = b - ((c >> 16) & 0xFF);
        const double d = std::sqrt(dr * dr + dg * dg + db * db);
        if (d < melhor) {
            melhor = d;
            indice = i;
        }
        // Components are whole numbers, so a distance below 1 can only be 0: an exact match.
        if (d < 1.0) break;
    }
    // In a DXF file colour 0 means "by block", not black, so black is written as 7.
    return indice == 0 ? 7 : indice;
}

// The arccosine only covers 0 to 180, so the sign of dy picks the half: (0, 5) gives 90 and (0,
// -5) gives 360 - 90 = 270. The clamp keeps a quotient rounded just past 1 from yielding NaN.
double CDxfExport::Rotacao(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0.0;
    const double angulo =
        std::acos(std::clamp(dx / std::sqrt(dx * dx + dy * dy), -1.0, 1.0)) * GrausPorRadiano;
    return dy < 0 ? 360.0 - angulo : angulo;
}

int CDxfExport::Exportar(const std::string& arquivo) {
    return Escrever(arquivo);
}

int CDxfExport::Exportar(const std::string& arquivo, const S_OpcoesDxf& opcoes) {
    DefinirOpcoes(opcoes);
    return Escrever(arquivo);
}

// The options stay set on the object, so a later Exportar(arquivo) uses them again.
void CDxfExport::DefinirOpcoes(const S_OpcoesDxf& opcoes) {
    ExportarReservado = 0;
    ExportarNos = opcoes.Nos;
    ExportarBarras = opcoes.Barras;
    ExportarPerfis = opcoes.Perfis;
    ExportarPerc = opcoes.Perc;
    ExportarLayers = opcoes.Layers;
    AlturaTexto = opcoes.AlturaTexto;
}

int CDxfExport::Escrever(const std::string& arquivo) {
    DefinirErro({});
    // Checked before the output is opened; this return leaves Erro() empty. HostOperacao is not
    // required: without it bars lose only their layer, ratio and profile.
    if (!EnumerarNos.Funcao || !EnumerarBarras.Funcao) return 1;
    plat::GravacaoSegura saida(arquivo);
    if (!saida.Aberto()) {
        DefinirErro("Não foi possível criar o arquivo " + arquivo);
        return 1;
    }
    CriarArquivo(saida);
    IniciarSecao("HEADER");
    FinalizarSecao();
    IniciarSecao("CLASSES");
    FinalizarSecao();
    IniciarSecao("TABLES");
    if (ExportarLayers) EscreverTabelaLayers();
    FinalizarSecao();
    IniciarSecao("BLOCKS");
    FinalizarSecao();
    IniciarSecao("ENTITIES");
    int i0 = 0, i1 = 0;
    const int barras = EnumerarBarras.Funcao(EnumerarBarras.Contexto, -1, &i0, &i1);
    for (int i = 0; i < barras; ++i)
        EscreverBarra(i);
    float x, y, z;
    const int nos = EnumerarNos.Funcao(EnumerarNos.Contexto, -1, &x, &y, &z);
    for (int i = 0; i < nos; ++i)
        EscreverNo(i);
    FinalizarSecao();
    IniciarSecao("OBJECTS");
    FinalizarSecao();
    FecharArquivo();
    // saida is local to this call; clearing the pointer keeps it from dangling and turns any later
    // Linha into a no-op.
    arquivo_ = nullptr;
    // Linha does not look at the result of a write, so this is the one check after opening.
    if (!saida.Confirmar()) {
        DefinirErro("Não foi possível gravar o arquivo " + arquivo);
        return 1;
    }
    return 0;
}

void CDxfExport::CriarArquivo(plat::GravacaoSegura& arquivo) {
    arquivo_ = &arquivo;
}

void CDxfExport::Linha(std::string_view texto) {
    if (!arquivo_) return;
    arquivo_->Escrever(texto);
    arquivo_->Escrever("\r\n");
}

void CDxfExport::IniciarSecao(const char* nome) {
    Linha(" 0");
    Linha("SECTION");
    Linha(" 2");
    Linha(nome);
}

void CDxfExport::FinalizarSecao() {
    Linha(" 0");
    Linha("ENDSEC");
}

void CDxfExport::IniciarTabela(const char* nome) {
    Linha("  0");
    Linha("TABLE");
    Linha("  2");
    Linha(nome);
}

void CDxfExport::FinalizarTabela() {
    Linha("  0");
    Linha("ENDTAB");
}

// Gives an empty name for a negative position or an unbound host; EscreverBarra turns that into
// layer "0".
std::string CDxfExport::NomeLayer(int posicao) {
    char nome[EspacoNomeLayer] = {};
    if (posicao >= 0 && HostOperacao.Funcao)
        HostOperacao.Funcao(HostOperacao.Contexto, posicao, OP_LEITURA | OP_LAYER_NOME, nome);
    nome[EspacoNomeLayer - 1] = '\0';
    return nome;
}

void CDxfExport::EscreverTabelaLayers() {
    IniciarTabela("LAYER");
    // Stays 0 without a host, which is why EscreverLayerModelo can call the service unchecked.
    std::int32_t n = 0;
    if (HostOperacao.Funcao) HostOperacao.Funcao(HostOperacao.Contexto, 0, OP_LEITURA | OP_NUMERO_LAYERS, &n);
    for (int i = 0; i < n; ++i)
        EscreverLayerModelo(i);
    EscreverLayer(LayerNos, CorNos);
    FinalizarTabela();
}

void CDxfExport::EscreverLayerModelo(int posicao) {
    std::int32_t cor = 0;
    HostOperacao.Funcao(HostOperacao.Contexto, posicao, OP_LEITURA | OP_LAYER_COR, &cor);
    EscreverLayer(NomeLayer(posicao), cor);
}

void CDxfExport::EscreverLayer(std::string_view nome, std::int32_t cor) {
    const std::string valido = NomeValido(nome);
    // strncpy fills the rest with zeros, so a shorter name leaves no tail of the previous one.
    std::strncpy(NomeDxf, valido.c_str(), sizeof NomeDxf - 1);
    Linha("  0");
    Linha("LAYER");
    Linha("  2");
    Linha(valido);
    // Flags 0 with a positive colour number: CDxfImport reads the layer back as shown and enabled.
    Linha(" 70");
    Linha("     0");
    Linha(" 62");
    Linha(plat::FormatarC("%6d", IndiceDaCor(cor)));
    Linha("  6");
    Linha("CONTINUOUS");
}

void CDxfExport::EscreverLinha(std::string_view layer, const float a[3], const float b[3]) {
    Linha(" 0");
    Linha("LINE");
    Linha(" 8");
    Linha(NomeValido(layer));
    const char* codigos[6] = {" 10", " 20", " 30", " 11", " 21", " 31"};
    for (int k = 0; k < 3; ++k) {
        Linha(codigos[k]);
        Linha(Real(a[k]));
    }
    for (int k = 0; k < 3; ++k) {
        Linha(codigos[3 + k]);
        Linha(Real(b[k]));
    }
}

void CDxfExport::EscreverTexto(std::string_view layer, const float p[3], float altura, double rotacao,
                               int horizontal, int vertical, std::string_view texto) {
    Linha("  0");
    Linha("TEXT");
    Linha("  8");
    Linha(NomeValido(layer));
    Linha("  6");
    Linha("CONTINUOUS");
    const char* insercao[3] = {" 10", " 20", " 30"};
    for (int k = 0; k < 3; ++k) {
        Linha(insercao[k]);
        Linha(Real(p[k]));
    }
    Linha(" 40");
    Linha(Real(altura));
    Linha("  1");
    Linha(texto);
    // An angle that rounds to 0 is left out, so a text turned by 0.4 degrees is written as
    // horizontal.
    if (std::lround(rotacao) != 0) {
        Linha(" 50");
        Linha(Real(rotacao));
    }
    if (horizontal != 0) {
        Linha(" 72");
        Linha(std::to_string(horizontal));
    }
    if (vertical != 0) {
        Linha(" 73");
        Linha(std::to_string(vertical));
    }
    // Once a justification is given, DXF places the text by this second point, so it repeats the
    // insertion point.
    if (horizontal != 0 || vertical != 0) {
        const char* alinhamento[3] = {" 11", " 21", " 31"};
        for (int k = 0; k < 3; ++k) {
            Linha(alinhamento[k]);
            Linha(Real(p[k]));
        }
    }
}

void CDxfExport::EscreverBarra(int i) {
    std::int32_t n1 = -1, n2 = -1;
    EnumerarBarras.Funcao(EnumerarBarras.Contexto, i, &n1, &n2);
    float a[3] = {}, b[3] = {};
    EnumerarNos.Funcao(EnumerarNos.Contexto, n1, &a[0], &a[1], &a[2]);
    EnumerarNos.Funcao(EnumerarNos.Contexto, n2, &b[0], &b[1], &b[2]);

    const bool operacao = HostOperacao.Funcao != nullptr;
    std::int32_t posicaoLayer = -1;
    S_DadosDimensionamento* dados = nullptr;
    if (operacao) {
        HostOperacao.Funcao(HostOperacao.Contexto, i, OP_LEITURA | OP_BARRA_LAYER, &posicaoLayer);
        HostOperacao.Funcao(HostOperacao.Contexto, i, OP_LEITURA | OP_BARRA_DIMENSIONAMENTO, &dados);
    }
    std::string layer = ExportarLayers ? NomeLayer(posicaoLayer) : std::string(LayerBarras);
    if (layer.empty()) layer.push_back('0'); // a drawing's entity always names its layer

    EscreverLinha(layer, a, b);
    // Only x and y count, so a sloping bar gets its plan angle. The direction follows the node
    // order: from (10, 0) to (0, 0) the labels are turned by 180.
    const double rotacao = Rotacao(double(b[0]) - a[0], double(b[1]) - a[1]);
    const float meio[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    if (ExportarBarras)
        EscreverTexto(layer, meio, AlturaTexto, rotacao, JustificarCentro, JustificarTopo,
                      std::to_string(i + 1));

    std::string rotulo;
    if (ExportarPerc) {
        float razao = 0;
        if (operacao) HostOperacao.Funcao(HostOperacao.Contexto, i, OP_LEITURA | OP_BARRA_RAZAO, &razao);
        // A ratio of practically zero is shown as "?" rather than as 0 percent.
        rotulo = razao > 0.00001f ? plat::FormatarFloat(razao * 100.0, "##0") : "? ";
    }
    if (ExportarPerfis) {
        // Trimming drops the blank of "? ", so a ratio of 0.85 gives "85 / " and an absent one "?
        // / " ahead of the profile.
        if (!rotulo.empty()) rotulo = plat::Aparar(rotulo) + " / ";
        // strnlen bounds the read when the profile fills its array without a terminator.
        if (dados) rotulo += std::string(dados->Perfil, strnlen(dados->Perfil, sizeof dados->Perfil));
    }
    if (!rotulo.empty())
        EscreverTexto(layer, meio, AlturaTexto, rotacao, JustificarCentro, JustificarBase, rotulo);
}

// Nodes appear only as number labels, counted from 1 and centred on the node; no point entity is
// written.
void CDxfExport::EscreverNo(int i) {
    if (!ExportarNos) return;
    float p[3] = {};
    EnumerarNos.Funcao(EnumerarNos.Contexto, i, &p[0], &p[1], &p[2]);
    EscreverTexto(LayerNos, p, AlturaTexto, 0.0, JustificarCentro, JustificarMeio, std::to_string(i + 1));
}

void CDxfExport::FecharArquivo() {
    Linha(" 0");
    // Bypasses Linha, so the file ends without a line break. CDxfImport treats a drawing without
    // this marker as cut short.
    if (arquivo_) arquivo_->Escrever("EOF");
}
