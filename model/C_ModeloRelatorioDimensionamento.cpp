// The design report and the material list: rich-text documents built from the bars' design
// records, the composite beams and the bars' lengths.
#include "C_Modelo.h"
#include "C_ModeloResultados.h"
#include "FormatarValor.h"

#include "Numeros.h"
#include "Sistema.h"
#include "Texto.h"
#include "TextoRico.h"
#include "U_TiposBarra.h"
#include "U_unidades.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Styles of the report view's style sheet.
constexpr int TxNormal = 0, TxNegrito = 1, TxTitulo = 2, TxSubTitulo = 3;
constexpr int PrEsquerda = 0, PrCentralizado = 1, PrDireita = 2;

// A report table: the headings in its first row, then one row per line, so that each line
// keeps its values side by side whatever the reader does with a cell that is too narrow.
// Columns are as wide as their widest value (and the longest word of their heading), within
// the printable width of the page; a table that cannot fit so takes a smaller font.
class TabelaRelatorio {
public:
    // Headings with the widths the columns take when the page has room for them.
    explicit TabelaRelatorio(std::vector<std::pair<std::string, int>> colunas) : colunas_(std::move(colunas)) {}
    // One line of data cells, one text per column; `separada`: a rule above it.
    void Linha(std::vector<std::string> celulas, bool separada = true) {
        celulas.resize(colunas_.size());
        linhas_.push_back({std::move(celulas), separada});
    }
    // The table in the document's text styles (styles of a smaller size are added when needed).
    plat::Tabela Pronta(plat::DocumentoRico& doc) const;

private:
    struct LinhaDados {
        std::vector<std::string> Celulas;
        bool Separada;
    };
    std::vector<std::pair<std::string, int>> colunas_;
    std::vector<LinhaDados> linhas_;
};

// The columns are sized, and the font made smaller, by the one rule of rich text
// (plat::AjustarTabelaALargura), the paper's layout and the reports alike.
plat::Tabela TabelaRelatorio::Pronta(plat::DocumentoRico& doc) const {
    const int n = static_cast<int>(colunas_.size());
    const int linhas = 1 + static_cast<int>(linhas_.size());
    plat::Tabela t(linhas, n);
    // On paper the headings go on every page and a bar's lines stay together.
    t.LinhasCabecalho = 1;
    t.JuntaComSeguinte.assign(static_cast<std::size_t>(linhas), false);
    for (int l = 1; l + 1 < linhas; ++l)
        t.JuntaComSeguinte[static_cast<std::size_t>(l)] = !linhas_[static_cast<std::size_t>(l)].Separada;
    const auto escrever = [&](int l, int c, const std::string& texto, int estiloTexto, int estiloParagrafo) {
        plat::Paragrafo p;
        p.Estilo = estiloParagrafo;
        p.Trechos.push_back({texto, estiloTexto});
        t.Em(l, c).Paragrafos.push_back(std::move(p));
    };
    for (int l = 0; l < linhas; ++l)
        for (int c = 0; c < n; ++c) {
            plat::Celula& cel = t.Em(l, c);
            cel.LarguraPreferida = colunas_[c].second;
            cel.BordaDireita = c == n - 1;
            cel.BordaTopo = l <= 1 || linhas_[l - 1].Separada;
            cel.BordaBase = l == linhas - 1;
            if (l == 0) escrever(l, c, colunas_[c].first, TxNegrito, PrCentralizado);
            else escrever(l, c, linhas_[l - 1].Celulas[c], TxNormal, PrDireita);
        }
    plat::AjustarTabelaALargura(doc, t, plat::LarguraUtilPaginaRtf, true);
    return t;
}

std::string Texto(const char* campo, std::size_t tamanho) {
    return std::string(campo, strnlen(campo, tamanho));
}

// A truss name keeps what stands before " TR "; without that, nothing.
std::string CortarPerfil(std::string nome) {
    if (nome.find("TR ") == std::string::npos) return nome;
    const std::size_t p = nome.find(" TR ");
    return p == std::string::npos ? std::string() : nome.substr(0, p);
}

std::string Razao(double v) {
    return plat::FormatarFloat(v, "0.##");
}

bool Diafragma(const CLinha& b) {
    return b.Tipo == TIPO_DIAFRAGMA_RIGIDO;
}

// One line of the quantities: a profile and steel with its total length and weight.
struct LinhaQuantitativo {
    std::string Perfil, Aco;
    double Comprimento = 0, Peso = 0;
};

// What a bar counts with in the quantities: a bar of an analysed composite beam with the beam's
// profile and steel and the steel beam's weight per metre; a designed bar with its own record.
struct DadosQuantitativo {
    bool Conta = false;
    std::string Perfil, Aco;
    double PesoLinear = 0;
};

const CVM* VigaMista(const CModelo& m, std::int32_t id) {
    for (const auto& vm : m.Geometria.Barras.VigasMistas)
        if (vm && vm->Dados->Id == id) return vm.get();
    return nullptr;
}

DadosQuantitativo Quantitativo(const CModelo& m, const CLinha& b) {
    DadosQuantitativo q;
    const S_DadosDimensionamento& d = *b.Dimensionamento;
    const CVM* vm = b.IdVigaMista > 0 ? VigaMista(m, b.IdVigaMista) : nullptr;
    if (vm) {
        const S_DadosVigaMista& v = *vm->Dados;
        if (v.Analisado == 0) return q;
        q.Perfil = Texto(v.perfil, sizeof v.perfil);
        q.Aco = Texto(v.Aco, sizeof v.Aco);
        // A beam without a span has no weight per metre to give.
        q.PesoLinear = std::fabs(v.Vao) > 0 ? (static_cast<double>(v.pesoT) - v.pesoC) / v.Vao : 0.0;
    } else {
        if (!m.BarraDimensionada(b)) return q;
        q.Perfil = Texto(d.Perfil, sizeof d.Perfil);
        q.Aco = Texto(d.Aco, sizeof d.Aco);
        q.PesoLinear = d.PesoLinear;
    }
    q.Perfil = CortarPerfil(q.Perfil);
    q.Conta = !q.Perfil.empty() && !q.Aco.empty();
    return q;
}

// Groups the bars by cut profile name and steel, in bar order; the bars' Aux marks the ones
// not yet counted. Concrete bars take part only when asked.
std::vector<LinhaQuantitativo> Quantitativos(CModelo& m, bool comConcreto, bool soSelecionadas) {
    CListaLinhas& barras = m.Geometria.Barras;
    for (int i = 0; i < barras.Count(); ++i)
        barras.Barra(i)->Aux = 1;
    const auto participa = [&](const CLinha& b) {
        return b.Aux != 0 && !Diafragma(b) && (comConcreto || b.Tipo != TIPO_ELEMENTO_CONCRETO) &&
               (!soSelecionadas || b.Selecionado);
    };
    const long double metro =
        ConverterUnidadesCod(UNID_SEM_FORCA, UnidadeComprimentoAtual, UNID_SEM_FORCA, UNID_M, 1.0L);
    std::vector<LinhaQuantitativo> linhas;
    for (int i = 0; i < barras.Count(); ++i) {
        CLinha& b = *barras.Barra(i);
        if (!participa(b)) continue;
        const DadosQuantitativo q = Quantitativo(m, b);
        if (!q.Conta) continue;
        double total = b.Comprimento();
        for (int j = i + 1; j < barras.Count(); ++j) {
            CLinha& o = *barras.Barra(j);
            if (!participa(o)) continue;
            const S_DadosDimensionamento& d = *o.Dimensionamento;
            if (CortarPerfil(Texto(d.Perfil, sizeof d.Perfil)) != q.Perfil ||
                Texto(d.Aco, sizeof d.Aco).find(q.Aco) == std::string::npos)
                continue;
            total += o.Comprimento();
            o.Aux = 0;
        }
        const double peso = static_cast<double>(total * metro) * q.PesoLinear;
        linhas.push_back({q.Perfil, q.Aco, total, std::isfinite(peso) ? peso : 0.0});
    }
    return linhas;
}

std::string LinhaUnidades() {
    return "Unidades: " + UnidadeParaTexto(UnidadeForcaAtual) + "-" + UnidadeParaTexto(UnidadeComprimentoAtual);
}

void Branco(plat::DocumentoRico& doc) {
    doc.AdicionarParagrafo("", TxNormal, PrEsquerda);
}

void Cabecalho(const CModelo& m, plat::DocumentoRico& doc, std::string_view data, std::string_view hora) {
    doc.AdicionarRegua();
    doc.AdicionarParagrafo("Quelmar 3D / DIMENSIONAMENTO", TxTitulo, PrCentralizado);
    const auto campo = [&](const char* rotulo, const char* texto) {
        doc.AdicionarParagrafo(rotulo + Texto(texto, 100), TxNormal, PrEsquerda);
    };
    campo("Cliente: ", m.Cliente);
    campo("Obra: ", m.Obra);
    campo("Trabalho: ", m.Trabalho);
    campo("Responsável: ", m.Responsavel);
    doc.AdicionarParagrafo("Data: " + std::string(data), TxNormal, PrEsquerda);
    doc.AdicionarParagrafo("Hora: " + std::string(hora), TxNormal, PrEsquerda);
    doc.AdicionarRegua();
}

// A section's title between its blank lines and rules, then its units line.
void TituloSecao(plat::DocumentoRico& doc, const std::string& titulo, bool reguas) {
    Branco(doc);
    if (reguas) doc.AdicionarRegua();
    doc.AdicionarParagrafo(titulo, TxSubTitulo, PrEsquerda);
    if (reguas) doc.AdicionarRegua();
    Branco(doc);
    doc.AdicionarParagrafo(LinhaUnidades(), TxNormal, PrEsquerda);
    Branco(doc);
}

// The cells of one design quantity for the chosen row kinds (Sol., Res., Sd/Rd).
struct Grandeza {
    double Sol = 0;
    std::string Res, SdRd;
};

Grandeza GrandezaNormal(const S_DadosDimensionamento& d) {
    const auto razao = [](float s, float r) {
        return std::fabs(r) > 0 ? std::fabs(s) / std::fabs(r) : (std::fabs(s) > 0 ? INFINITY : 0.0);
    };
    const bool positivo = razao(d.SolNMax, d.ResNMax) > razao(d.SolNMin, d.ResNMin);
    const float s = positivo ? d.SolNMax : d.SolNMin, r = positivo ? d.ResNMax : d.ResNMin;
    Grandeza g{s, FormatarValor(r), ""};
    g.SdRd = std::fabs(s) < 0.001f || std::fabs(r) < 0.00001f ? "---" : Razao(std::fabs(s / r));
    return g;
}

Grandeza GrandezaSimples(float s, float r) {
    return {s, FormatarValor(r), std::fabs(r) < 0.001f ? "---" : Razao(std::fabs(s / r))};
}

} // namespace

bool CModelo::ListadaNoDimensionamento(const CLinha& b) const {
    return !Diafragma(b) && b.Tipo != TIPO_ELEMENTO_CONCRETO && b.IdVigaMista < 0 && BarraDimensionada(b);
}

bool CModelo::DimensionamentoAnteriorAAnalise() const {
    for (const CEntidade* e : Geometria.Barras) {
        const auto& b = *static_cast<const CLinha*>(e);
        if (ListadaNoDimensionamento(b) && b.GeracaoEsforcosDimensionamento < GeracaoEsforcos) return true;
    }
    return false;
}

int CModelo::RelatorioDimensionamento(plat::DocumentoRico& doc, std::string_view data, std::string_view hora) {
    CModeloResultados(*this, Travamentos.BaseResultados()).LerExtremosBarras();
    CListaLinhas& barras = Geometria.Barras;
    int secao = 1;
    bool mista = false;
    for (int i = 0; i < barras.Count(); ++i)
        mista = mista || barras.Barra(i)->IdVigaMista > 0;

    doc.Limpar();
    // A design older than the results is still shown as it was made, but never silently:
    // the first line says so, and so does the message window.
    if (DimensionamentoAnteriorAAnalise()) {
        doc.AdicionarParagrafo(AvisoDimensionamentoAnterior, TxNegrito, PrEsquerda);
        if (Mensagem) Mensagem(AvisoDimensionamentoAnterior);
    }
    Cabecalho(*this, doc, data, hora);

    std::uint8_t itens[50];
    std::memcpy(itens, TextoRelatorio + 50, sizeof itens);
    if (itens[0])
        for (int k = 1; k <= 13; ++k)
            itens[k] = 1;
    const auto soma = [&](int de, int ate) {
        int s = 0;
        for (int k = de; k <= ate; ++k)
            s += itens[k];
        return s;
    };

    // Design table.
    if (soma(4, 12) > 0) {
        TituloSecao(doc, std::to_string(secao++) + ". DIMENSIONAMENTO", true);
        const bool rotulo = itens[1] || itens[2] || itens[3];
        std::vector<std::pair<std::string, int>> colunas = {{"Barra", 50}};
        if (rotulo) colunas.push_back({"", 70});
        const char* nomes[] = {"Normal", "Cortante Y", "Cortante Z", "Momento X", "Momento Y", "Momento Z"};
        for (int k = 0; k < 6; ++k)
            if (itens[4 + k]) colunas.push_back({nomes[k], 80});
        if (itens[12]) colunas.push_back({"Eq. Int. Max.", 80});
        if (itens[10]) colunas.push_back({"Comp.", 70});
        if (itens[11]) colunas.push_back({"Dimensionamento", 180});
        TabelaRelatorio t(colunas);
        std::vector<int> linhas; // row kinds: 1 Sol., 2 Res., 3 Sd/Rd; 0 alone: none chosen
        for (int k = 1; k <= 3; ++k)
            if (itens[k]) linhas.push_back(k);
        if (linhas.empty()) linhas.push_back(0);
        for (int i = 0; i < barras.Count(); ++i) {
            const CLinha& b = *barras.Barra(i);
            if (!ListadaNoDimensionamento(b)) continue;
            const S_DadosDimensionamento& d = *b.Dimensionamento;
            const Grandeza g[6] = {GrandezaNormal(d),
                                   GrandezaSimples(d.SolVy, d.ResVy),
                                   GrandezaSimples(d.SolVz, d.ResVz),
                                   {b.Resultados[12 + 3], "---", "---"},
                                   GrandezaSimples(d.SolMy, d.ResMy),
                                   GrandezaSimples(d.SolMz, d.ResMz)};
            for (std::size_t l = 0; l < linhas.size(); ++l) {
                const bool primeira = l == 0;
                std::vector<std::string> c = {primeira ? std::to_string(i + 1) : " "};
                const int tipo = linhas[l];
                if (rotulo) c.push_back(tipo == 1 ? "Sol." : tipo == 2 ? "Res." : "Sd/Rd");
                for (int k = 0; k < 6; ++k)
                    if (itens[4 + k])
                        c.push_back(tipo == 1   ? FormatarValor(g[k].Sol)
                                    : tipo == 2 ? g[k].Res
                                    : tipo == 3 ? g[k].SdRd
                                                : " ");
                if (itens[12]) c.push_back(primeira ? FormatarValor(MaiorRazaoDimensionamento(d)) : " ");
                if (itens[10]) c.push_back(primeira ? FormatarValor(b.Comprimento()) : " ");
                if (itens[11]) c.push_back(primeira ? CortarPerfil(Texto(d.Perfil, sizeof d.Perfil)) : " ");
                // A rule between bars; a bar's own lines stand together.
                t.Linha(std::move(c), primeira);
            }
        }
        doc.AdicionarTabela(t.Pronta(doc));
    }

    // Composite beams: their bars, then their connectors.
    double pesoConectores = 0;
    if (mista) {
        TituloSecao(doc, std::to_string(secao++) + ". BARRAS VIGA MISTA", false);
        TabelaRelatorio t({{"Barra", 80},
                           {"VzSd", 80},
                           {"MySd", 80},
                           {"Comprimento", 80},
                           {"Dimensionamento", 150},
                           {"VzSd/VzRd", 80},
                           {"MySd/MyRd", 80}});
        for (int i = 0; i < barras.Count(); ++i) {
            const CLinha& b = *barras.Barra(i);
            if (Diafragma(b) || b.Tipo == TIPO_ELEMENTO_CONCRETO || b.IdVigaMista <= 0) continue;
            const CVM* vm = VigaMista(*this, b.IdVigaMista);
            if (!vm) continue;
            const S_DadosVigaMista& v = *vm->Dados;
            t.Linha({std::to_string(i + 1) + " VM" + std::to_string(v.Id), FormatarValor(v.VzSd),
                     FormatarValor(v.MySd), FormatarValor(b.Comprimento()), Texto(v.perfil, sizeof v.perfil),
                     std::fabs(v.vrd) > 0 ? FormatarValor(v.VzSd / v.vrd) : "0",
                     std::fabs(v.mrd) > 0 ? FormatarValor(v.MySd / v.mrd) : "0"});
        }
        doc.AdicionarTabela(t.Pronta(doc));
        TituloSecao(doc, std::to_string(secao++) + ". CONECTORES", false);
        TabelaRelatorio c({{"Viga", 80}, {"Nº conec./Tipo", 200}, {"Interconectores", 120}, {"Peso", 80}});
        for (const auto& vm : barras.VigasMistas) {
            const S_DadosVigaMista& v = *vm->Dados;
            if (!v.Analisado) continue;
            c.Linha({"VM" + std::to_string(v.Id),
                     std::to_string(std::lround(v.nconec)) + " / " + Texto(v.conector, sizeof v.conector),
                     FormatarValor(v.iconec), FormatarValor(v.pesoC)});
            pesoConectores += v.pesoC;
        }
        doc.AdicionarTabela(c.Pronta(doc));
    }

    // Quantities.
    double pesoQuantitativos = 0;
    if (soma(15, 18) > 0) {
        TituloSecao(doc, std::to_string(secao++) + ". QUADRO DE QUANTITATIVOS", true);
        std::vector<std::pair<std::string, int>> colunas = {{"Grupo", 50}};
        if (itens[15]) colunas.push_back({"Perfil", 200});
        if (itens[16]) colunas.push_back({"Aço", 100});
        if (itens[17]) colunas.push_back({"L total", 100});
        if (itens[18]) colunas.push_back({"Peso(kgf)", 100});
        TabelaRelatorio t(colunas);
        int grupo = 0;
        for (const LinhaQuantitativo& q : Quantitativos(*this, false, false)) {
            std::vector<std::string> c = {std::to_string(++grupo)};
            if (itens[15]) c.push_back(q.Perfil);
            if (itens[16]) c.push_back(q.Aco);
            if (itens[17]) c.push_back(FormatarValor(q.Comprimento));
            if (itens[18]) c.push_back(FormatarValor(q.Peso));
            t.Linha(std::move(c));
            pesoQuantitativos += q.Peso;
        }
        doc.AdicionarTabela(t.Pronta(doc));
    }
    if (itens[18]) {
        Branco(doc);
        doc.AdicionarParagrafo("Peso Total: " + FormatarValor(pesoQuantitativos + pesoConectores) + " kgf", TxNormal,
                               PrEsquerda);
        Branco(doc);
    }
    return 1;
}

int CModelo::ListaMaterial(plat::DocumentoRico& doc, std::string_view nome, bool soSelecionadas) {
    doc.Limpar();
    Branco(doc);
    doc.AdicionarRegua();
    doc.AdicionarParagrafo("LISTA DE MATERIAL: " + std::string(nome), TxSubTitulo, PrEsquerda);
    doc.AdicionarRegua();
    Branco(doc);
    doc.AdicionarParagrafo(LinhaUnidades(), TxNormal, PrEsquerda);
    Branco(doc);
    TabelaRelatorio t({{"Perfil", 200}, {"Aço", 100}, {"L total", 100}, {"Peso(kgf)", 100}});
    double total = 0;
    for (const LinhaQuantitativo& q : Quantitativos(*this, true, soSelecionadas)) {
        t.Linha({q.Perfil, q.Aco, FormatarValor(q.Comprimento), FormatarValor(q.Peso)}, false);
        total += q.Peso;
    }
    doc.AdicionarTabela(t.Pronta(doc));
    Branco(doc);
    doc.AdicionarParagrafo("Peso Total: " + FormatarValor(total) + " kgf", TxNormal, PrEsquerda);
    Branco(doc);
    return 1;
}
