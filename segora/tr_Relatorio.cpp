/*
 * Writes the analysis report chapter by chapter through the report form and, for the second-order
 * passes, packs the same result values into binary result files. Chapters are switched by their
 * position in the section string and are also left out when their data is missing. Input tables
 * come from the run's data object, state names are read again from the input source, and results
 * arrive as flat arrays ordered by node or bar, then degree of freedom. A table usually goes
 * through Tabela for the header and Linha for the rows; InserirTabela then puts it in the
 * document, or RegraVazia replaces it with a sentence. No table handle is passed around, so one
 * table has to be finished before the next is started.
 */
#include "tr_Relatorio.h"

#include "ArquivosAnalise.h"
#include "Numeros.h"
#include "U_TiposBarra.h"

#include <cmath>
#include <cstring>

namespace segora {

namespace {

const char* const NomesForcas[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};

// Bar types whose only stiffness column is the area and whose moments are shown as dashes. The
// discontinuities table leaves them out as well.
bool Axial(int tipo) {
    return tipo == 3 || tipo == 9;
}

// Takes the bytes as 4-byte floats in the machine's own byte order. An absent file gives an empty
// vector, and a tail shorter than one float is dropped: 10 bytes give 2 values. The copy goes
// through memcpy because a string's buffer need not be aligned for floats.
std::vector<float> Floats(const std::optional<std::string>& d) {
    std::vector<float> v;
    if (!d) return v;
    v.resize(d->size() / 4);
    if (!v.empty()) std::memcpy(v.data(), d->data(), v.size() * 4);
    return v;
}

// A result file: the count per item, then that many values per item.
std::vector<float> LerResultado(FonteEntrada& fonte, const std::string& ext, int esperado, int itens) {
    // An empty vector is the only failure signal; the size tests in the chapter methods then leave
    // the table out. With 12 values per bar and 3 bars the file must hold at least 1 + 36 = 37
    // floats: 36 are refused, and anything after the 37th is cut off.
    const auto v = Floats(fonte.Ler(ext));
    // The count is compared as it is stored: a damaged one is never cast.
    if (v.empty() || v[0] != static_cast<float>(esperado) ||
        v.size() < 1 + std::size_t(esperado) * std::size_t(itens))
        return {};
    return {v.begin() + 1, v.begin() + 1 + std::ptrdiff_t(esperado) * itens};
}

} // namespace

// The files are numbered from 1, so position 0 reads the ones ending in "1". Forces have two ends
// per bar, hence 2 * ndf values each, while reactions have ndf per node. Displacements are not
// filled here, so a result read this way has no displacement table.
ResultadosCombinacao LerResultadosArquivos(FonteEntrada& fonte, int posicao, int ndf, int nn, int ne) {
    ResultadosCombinacao r;
    const std::string n = std::to_string(posicao + 1);
    r.Esforcos = LerResultado(fonte, ArquivosAnalise::ExtEsforcos + n, 2 * ndf, ne);
    r.Reacoes = LerResultado(fonte, ArquivosAnalise::ExtReacoes + n, ndf, nn);
    return r;
}

// Only the form, the tables and the input source come in here. The number format, unit names, node
// count and load lookup have to be in place before a chapter that uses them is written.
TRelatorioAnalise::TRelatorioAnalise(TFrel& rel, const TCalculosDados& dados, FonteEntrada& fonte)
    : rel_(rel), d_(dados), fonte_(fonte) {}

// A missing section string and a position outside it both answer '0', so callers can ask for a
// position without checking it first.
char TRelatorioAnalise::Chave(int posicao) const {
    if (!rel_.SecoesRelatorio || posicao < 0 || posicao >= NumSecoesRelatorio) return '0';
    return rel_.SecoesRelatorio[posicao];
}

// The order of the tests matters. Anything under 1e-8 is first made a plain zero, which also
// removes a negative sign left by rounding. With "0.#", 0.005 would lose its digits and so takes
// "0.#E-0", while 250000000 takes "0.#E+0". Exactly 0.01 and 99999999 still use the plain format.
std::string TRelatorioAnalise::FormatarNumero(double v) const {
    if (std::fabs(v) < 1e-8) v = 0;
    if (v == 0) return "0";
    if (std::fabs(v) < 0.01) return plat::FormatarFloat(v, FormatoNumero + "E-0");
    if (std::fabs(v) > 99999999) return plat::FormatarFloat(v, FormatoNumero + "E+0");
    return plat::FormatarFloat(v, FormatoNumero);
}

// The position in the list is the state's index, so blank lines are kept: "A", an empty line and
// "B" put B at index 2. Both kinds of line ending work, because a trailing carriage return is
// removed. A final line break adds no extra name, and an absent file gives an empty list.
std::vector<std::string> TRelatorioAnalise::NomesEstados() const {
    std::vector<std::string> nomes;
    const auto d = fonte_.Ler(ArquivosAnalise::ExtNomesEstados);
    if (!d) return nomes;
    std::size_t i = 0;
    while (i < d->size()) {
        std::size_t f = d->find('\n', i);
        if (f == std::string::npos) f = d->size();
        std::string linha = d->substr(i, f - i);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        nomes.push_back(std::move(linha));
        i = f + 1;
    }
    return nomes;
}

// The dash stands in for a state without a name, so a short or absent names file still leaves a
// row or heading for that state.
std::string TRelatorioAnalise::NomeEstado(const std::vector<std::string>& nomes, int i) {
    return i >= 0 && std::size_t(i) < nomes.size() ? nomes[std::size_t(i)] : "-";
}

// Lists the active states that also have a name. The loop can stop at the first active one past
// the names, because later indices lack a name too: with 3 names and states 0, 2 and 5 active the
// answer is 0 and 2. Without a names file the combination tables keep only their header.
std::vector<int> TRelatorioAnalise::EstadosListados(const S_Combinacao& c, const std::vector<std::string>& nomes) const {
    std::vector<int> r;
    for (int s = 0; s < int(MaximoEstadosCombinacao); ++s) {
        if (!c.Ativo[s]) continue;
        if (std::size_t(s) >= nomes.size()) break;
        r.push_back(s);
    }
    return r;
}

// ---- Building blocks ------------------------------------------------------------------------

void TRelatorioAnalise::TituloCapitulo(const std::string& texto) {
    rel_.LinhaEmBranco();
    rel_.Quebra();
    rel_.Paragrafo(rel_.Titulo(true, false) + texto, TX_TITULO, PR_ESQUERDA);
    rel_.Quebra();
}

void TRelatorioAnalise::TituloSecao(const std::string& texto) {
    rel_.Paragrafo(rel_.Titulo(false, true) + texto, TX_SUBTITULO, PR_ESQUERDA);
    rel_.LinhaEmBranco();
}

void TRelatorioAnalise::LinhaUnidades(const std::string& unidade) {
    rel_.Paragrafo("Unidades: " + unidade, TX_NORMAL, PR_ESQUERDA);
    rel_.LinhaEmBranco();
}

// Starts a table and leaves it open: the caller adds the rows and must then insert or discard it.
// Column 0 has its own width and the others share one. The test on n avoids passing the reversed
// range 1 to 0 for a single column. Row 0 is taken by the headers.
void TRelatorioAnalise::Tabela(const std::vector<std::string>& cabecalhos, int largura0, int largura) {
    const int n = int(cabecalhos.size());
    rel_.CriarTabela(n);
    rel_.LarguraColuna(0, largura0);
    if (n > 1) rel_.LarguraColunas(1, n - 1, largura);
    rel_.AjustarLarguraTabela();
    for (int c = 0; c < n; ++c)
        rel_.TextoCelulaEx(cabecalhos[std::size_t(c)], 0, c, TX_NEGRITO, PR_CENTRALIZADO);
}

// No row number is passed, so the form places the cells; a row has to be written whole, from
// column 0 on, with no more cells than the table has columns.
void TRelatorioAnalise::Linha(const std::vector<std::string>& celulas) {
    for (std::size_t c = 0; c < celulas.size(); ++c)
        rel_.TextoCelula(celulas[c], int(c));
}

// Takes the place of InserirTabela when no row was written. It discards the open table, header
// included, so it must not be called once the table has been inserted.
void TRelatorioAnalise::RegraVazia(const char* mensagem) {
    rel_.DescartarTabela();
    rel_.Paragrafo(mensagem, TX_NORMAL, PR_ESQUERDA);
    rel_.LinhaEmBranco();
}

// Gives the first heading plus one per degree of freedom: 4 columns with ndf 3, 7 with ndf 6. Rows
// push ndf values after their first cell, so both sides agree. The limit of 6 keeps the index
// inside the names array.
std::vector<std::string> TRelatorioAnalise::CabecalhosGraus(const char* c0, const char* const (&nomes)[6]) const {
    std::vector<std::string> h{c0};
    for (int k = 0; k < d_.ndf && k < 6; ++k)
        h.emplace_back(nomes[k]);
    return h;
}

// One line for each bar type the model's flags report. The order is that of this list, not of the
// type numbers.
void TRelatorioAnalise::LegendaTipos() {
    const std::pair<bool, int> tipos[] = {{d_.TreEsp, 3}, {d_.TemCabo, 9}, {d_.PorEsp, 4}, {d_.Grelha, 2},
                                          {d_.Terca, 5},  {d_.PilCon, 7},  {d_.Tolvek, 8}};
    for (const auto& [ligado, tipo] : tipos)
        if (ligado) rel_.Paragrafo(SiglaTipoBarra(unsigned(tipo)) + ": " + NomeTipoBarra(unsigned(tipo)), TX_NORMAL, PR_ESQUERDA);
}

// A node counts as supported when it has a list of supported degrees, whatever that list holds.
bool TRelatorioAnalise::TemApoio(int no) const {
    return !d_.GrausApoiados(no).empty();
}

// A free degree of freedom of a supported node reports zero, so a small remainder of the solution
// is not printed as a reaction. A list shorter than k counts as free. RelCombinacaoNaoLinear does
// not go through here and prints the values as they are.
float TRelatorioAnalise::ReacaoApoiada(int no, int k, float valor) const {
    const std::vector<bool> graus = d_.GrausApoiados(no);
    return k < static_cast<int>(graus.size()) && graus[k] ? valor : 0.0f;
}

// The callback receives a node and a degree, both counted from 0. It is called for every degree of
// a supported node, even those then replaced by zero, so it must be valid for each k below ndf.
// The table is finished here in either case; callers must not insert it again.
void TRelatorioAnalise::TabelaReacoes(const std::function<float(int, int)>& reacao) {
    Tabela(CabecalhosGraus("Nó", NomesForcas), W(0.5), LarguraColuna);
    int linhas = 0;
    for (int j = 0; j < d_.nn; ++j) {
        if (!TemApoio(j)) continue;
        std::vector<std::string> l{FormatarInteiro(j + 1)};
        for (int k = 0; k < d_.ndf; ++k)
            l.push_back(FormatarNumero(ReacaoApoiada(j, k, reacao(j, k))));
        Linha(l);
        ++linhas;
    }
    if (linhas == 0) RegraVazia("Sem nós visíveis.");
    else rel_.InserirTabela();
}

// ---- Structure ------------------------------------------------------------------------------

void TRelatorioAnalise::RelCaracteristicas() {
    // Returning here skips the whole method, including the chapter on temperature at its end,
    // which has its own switch further down. Once past this test, the counts and the table of
    // loaded nodes and bars are written without another switch.
    if (Desligada(0) && Desligada(1) && Desligada(2)) return;
    const auto nomes = NomesEstados();
    const std::string L = NomeUnidadeComprimento;
    const auto tipo = [&](int b) { return static_cast<int>(d_.TiposBarra[std::size_t(b)]); };

    TituloCapitulo("CARACTERÍSTICAS PRINCIPAIS ");
    rel_.LinhaEmBranco();
    rel_.CriarTabelaLinhas(4, 2);
    rel_.LarguraColuna(0, 300);
    rel_.LarguraColuna(1, 100);
    rel_.AjustarLarguraTabela();
    const std::pair<const char*, int> contagens[] = {{"Número de nós", NumNosAnalise},
                                                     {"Número de barras", d_.ne},
                                                     {"Número de nós vinculados", d_.nbn + d_.nve},
                                                     {"Número de estados de ações", d_.nec}};
    for (int r = 0; r < 4; ++r) {
        rel_.TextoCelulaEx(contagens[r].first, r, 0, TX_NEGRITO, PR_ESQUERDA);
        rel_.TextoCelulaEx(FormatarInteiro(contagens[r].second), r, 1, TX_NORMAL, PR_CENTRALIZADO);
    }
    rel_.InserirTabela();

    rel_.LinhaEmBranco();
    TituloSecao("Número de nós e barras carregadas");
    rel_.Paragrafo("NNC: número de nós carregados", TX_NORMAL, PR_ESQUERDA);
    rel_.Paragrafo("NBC: número de barras carregadas", TX_NORMAL, PR_ESQUERDA);
    rel_.LinhaEmBranco();
    Tabela({"Estado", "NNC", "NBC"}, W(2), LarguraColuna);
    for (int s = 0; s < d_.nec; ++s)
        Linha({NomeEstado(nomes, s), FormatarInteiro(static_cast<int>(d_.NumCargasConcentradas[std::size_t(s)])),
               FormatarInteiro(static_cast<int>(d_.NumCargasDistribuidas[std::size_t(s)]))});
    rel_.InserirTabela();

    if (Ligada(0)) {
        rel_.LinhaEmBranco();
        TituloSecao("Coordenada dos nós");
        LinhaUnidades(L);
        Tabela({"Nó", "X", "Y", "Z"}, LarguraColuna, LarguraColuna);
        // Nodes beyond NumNosAnalise are not listed, and the limit nn keeps the index within the
        // model's nodes. With 12 nodes in the model and 10 in the analysis, 10 rows come out.
        const int nnv = std::min(NumNosAnalise, d_.nn);
        for (int i = 0; i < nnv; ++i)
            Linha({FormatarInteiro(i + 1), FormatarNumero(d_.Coordenadas[0][std::size_t(i)]),
                   FormatarNumero(d_.Coordenadas[1][std::size_t(i)]), FormatarNumero(d_.Coordenadas[2][std::size_t(i)])});
        rel_.InserirTabela();
    }
    if (Ligada(1)) {
        rel_.LinhaEmBranco();
        TituloSecao("Conectividades");
        LinhaUnidades(L);
        Tabela({"Barra", "Nó Inicial", "Nó Final"}, LarguraColuna, LarguraColuna);
        // Type 10 bars, the rigid diaphragms, get no row, but the number shown is still the bar's
        // position + 1. The list can therefore have gaps, and a bar keeps the same number in every
        // table.
        for (int i = 0; i < d_.ne; ++i)
            if (tipo(i) != 10)
                Linha({FormatarInteiro(i + 1), FormatarInteiro(static_cast<int>(d_.Conectividades[std::size_t(i)][0])),
                       FormatarInteiro(static_cast<int>(d_.Conectividades[std::size_t(i)][1]))});
        rel_.InserirTabela();
    }
    if (Ligada(2)) {
        rel_.LinhaEmBranco();
        TituloSecao("Propriedades das barras");
        rel_.Paragrafo("Unidades: " + FL(), TX_NORMAL, PR_ESQUERDA);
        if (d_.MulTip) {
            rel_.LinhaEmBranco();
            LegendaTipos();
        }
        rel_.LinhaEmBranco();
        if (d_.ndf == 3) Tabela({"Barra", "E", "Área"}, LarguraColuna, LarguraColuna);
        else Tabela({"Barra", "E", "Área", "Ix", "Iy", "Iz", "G"}, LarguraColuna, LarguraColuna);
        for (int i = 0; i < d_.ne; ++i) {
            const int t = tipo(i);
            if (t == 10) continue;
            const auto& p = d_.Propriedades[std::size_t(i)];
            const auto v = [&](int k) { return FormatarNumero(p[std::size_t(k)]); };
            // The stored order differs from the columns: index 0 is the area and index 1 is E, so
            // E is written first and the area follows. Indices 2 to 5 are Ix, Iy, Iz and G. Type 2
            // shows dashes for the area and Iz, axial types for everything after the area.
            std::vector<std::string> l{FormatarInteiro(i + 1) + "-" + SiglaTipoBarra(unsigned(t)), v(1)};
            if (t == 2) l.insert(l.end(), {"---", v(2), v(3), "---", v(5)});
            else if (Axial(t)) l.insert(l.end(), {v(0), "---", "---", "---", "---"});
            else l.insert(l.end(), {v(0), v(2), v(3), v(4), v(5)});
            // Every branch above builds seven cells. With three degrees of freedom the table has
            // only the columns for bar, E and area, so the rest is cut to match.
            l.resize(d_.ndf == 3 ? 3 : 7);
            Linha(l);
        }
        rel_.InserirTabela();

        // This looks at every bar, whereas the rows below leave out diaphragms and axial bars. The
        // table can therefore be opened and still get no rows, which is why they are counted.
        bool liberada = false;
        for (int i = 0; i < d_.ne; ++i)
            liberada = liberada || d_.Descontinuidades[std::size_t(i)] > 0;
        if (liberada && (d_.PorEsp || d_.PilCon)) {
            rel_.LinhaEmBranco();
            TituloSecao("Descontinuidades");
            Tabela({"Barra", "Nó", "Dx", "Dy", "Dz", "Gx", "Gy", "Gz"}, W(0.5), W(0.5));
            int linhas = 0;
            for (int i = 0; i < d_.ne; ++i) {
                const int t = tipo(i), m = d_.Descontinuidades[std::size_t(i)];
                if (t == 10 || Axial(t) || m <= 0) continue;
                for (int extremo = 0; extremo < 2; ++extremo) {
                    std::vector<std::string> l{FormatarInteiro(i + 1),
                                               FormatarInteiro(static_cast<int>(d_.Conectividades[std::size_t(i)][extremo]))};
                    // Bits 0 to 5 of the mask belong to the first end and bits 6 to 11 to the
                    // second, in the order of the columns. A mask of 2064 has bits 4 and 11 set:
                    // the first end shows 1 under Gy, the second 1 under Gz, and all other cells
                    // show 0.
                    for (int b = 0; b < 6; ++b)
                        l.push_back((m >> (6 * extremo + b)) & 1 ? "1" : "0");
                    Linha(l);
                    linhas += 1;
                }
            }
            if (linhas == 0) RegraVazia("Sem cargas visíveis.");
            else rel_.InserirTabela();
        }

        // The absolute values are added so that two stiffnesses of opposite sign do not cancel
        // out. The limit applies to the sum of both ends, so 0.000004 at each end still counts as
        // none.
        const auto rigida = [&](int i) {
            const auto& r = d_.RigidezRotacional[std::size_t(i)];
            return std::fabs(r[0]) + std::fabs(r[1]) > 0.00001;
        };
        bool algumaRigidez = false;
        for (int i = 0; i < d_.ne; ++i)
            algumaRigidez = algumaRigidez || (tipo(i) != 10 && rigida(i));
        if (algumaRigidez && !d_.MulTip && d_.PorEsp) {
            rel_.LinhaEmBranco();
            TituloSecao("Rigidez Rotacional");
            LinhaUnidades(FL());
            Tabela({"Barra", "Ri", "Rj"}, LarguraColuna, LarguraColuna);
            for (int i = 0; i < d_.ne; ++i) {
                const int t = tipo(i);
                if ((t == 4 || t == 5 || t == 7 || t == 8) && rigida(i))
                    Linha({FormatarInteiro(i + 1), FormatarNumero(d_.RigidezRotacional[std::size_t(i)][0]),
                           FormatarNumero(d_.RigidezRotacional[std::size_t(i)][1])});
            }
            rel_.InserirTabela();
        }
    }

    // Temperature.
    const bool uniforme = static_cast<int>(d_.TemperaturaUniforme) != 0;
    // The bars are collected before anything is written, so the chapter title appears only when
    // there is a uniform variation or at least one bar to show. Column 0 of a bar's record is the
    // marker, 1 for a bar with its own temperature, and column 1 holds the variation.
    std::vector<int> barrasTemperatura;
    for (int i = 0; i < d_.ne; ++i)
        if (tipo(i) != 10 && static_cast<int>(d_.Temperatura[std::size_t(i)][0]) == 1) barrasTemperatura.push_back(i);
    if (!Ligada(13) || (!uniforme && barrasTemperatura.empty())) return;
    TituloCapitulo("CONDIÇÕES ESPECIAIS");
    if (uniforme) {
        rel_.LinhaEmBranco();
        TituloSecao("Efeito da temperatura aplicado a estrutura");
        rel_.Paragrafo("Coeficiente de dilatação térmica: " + FormatarNumero(d_.CoeficienteDilatacao) + " /°c", TX_NORMAL,
                       PR_ESQUERDA);
        rel_.Paragrafo("Variação da temperatura: " + FormatarNumero(d_.VariacaoUniforme) + " °c", TX_NORMAL, PR_ESQUERDA);
        rel_.Paragrafo("Efeito da Temperatura vinculado ao estado: " + NomeEstado(nomes, EstadoTemperatura), TX_NORMAL,
                       PR_ESQUERDA);
    }
    if (!barrasTemperatura.empty()) {
        rel_.LinhaEmBranco();
        TituloSecao("Efeito da temperatura indivídual para as barra");
        rel_.Paragrafo("DT: Variação da temperatura", TX_NORMAL, PR_ESQUERDA);
        rel_.LinhaEmBranco();
        Tabela({"Barra", "DT(°c)"}, LarguraColuna, LarguraColuna);
        for (int i : barrasTemperatura)
            Linha({FormatarInteiro(i + 1), FormatarNumero(d_.Temperatura[std::size_t(i)][1])});
        rel_.InserirTabela();
    }
}

// ---- Supports and loads ---------------------------------------------------------------------

void TRelatorioAnalise::RelVinculacao() {
    if (!Ligada(12)) return;
    const int ndf = d_.ndf;
    TituloCapitulo("VINCULAÇÃO");
    TituloSecao("Restrições");
    const char* const restricoes[6] = {"Rest. X", "Rest. Y", "Rest. Z", "Giro X", "Giro Y", "Giro Z"};
    Tabela(CabecalhosGraus("Nó", restricoes), W(0.5), LarguraColuna);
    // Column 0 holds the node number as it is shown, counted from 1. The restraint codes follow
    // from column 1, hence the shift by one against the degree of freedom.
    for (const auto& a : d_.Apoios) {
        std::vector<std::string> l{FormatarInteiro(static_cast<int>(a[0]))};
        for (int k = 0; k < ndf; ++k)
            l.push_back(FormatarInteiro(static_cast<int>(a[std::size_t(k) + 1])));
        Linha(l);
    }
    if (d_.Apoios.empty()) RegraVazia("Sem nós visíveis.");
    else rel_.InserirTabela();

    if (d_.nve > 0) {
        rel_.LinhaEmBranco();
        TituloSecao("Vínculos Elásticos");
        LinhaUnidades(FL());
        const char* const molas[6] = {"Kx", "Ky", "Kz", "Gkx", "Gky", "Gkz"};
        Tabela(CabecalhosGraus("Nó", molas), W(0.5), LarguraColuna);
        for (const auto& e : d_.ApoiosElasticos) {
            // Unlike the rigid supports above, these records hold the node counted from 0, so 1 is
            // added for display.
            std::vector<std::string> l{FormatarInteiro(static_cast<int>(e[0]) + 1)};
            for (int k = 0; k < ndf; ++k)
                l.push_back(FormatarNumero(e[std::size_t(k) + 1]));
            Linha(l);
        }
        rel_.InserirTabela();
    }

    // Values of exactly 0 or ±1 are no settlement.
    int cedimentos = 0;
    for (const auto& c : d_.Cedimentos)
        for (int k = 0; k < ndf; ++k) {
            // The comparison allows 0.00001 either way, because the values are real numbers:
            // 0.999995 is still taken as 1, while 0.02 counts as a settlement.
            const double v = std::fabs(c[std::size_t(k)]);
            if (v > 0.00001 && std::fabs(v - 1) > 0.00001) ++cedimentos;
        }
    if (cedimentos >= 1) {
        rel_.LinhaEmBranco();
        TituloSecao("Cedimentos");
        LinhaUnidades(NomeUnidadeComprimento + "-rad");
        const char* const nomes[6] = {"Cx", "Cy", "Cz", "Cgx", "Cgy", "Cgz"};
        Tabela(CabecalhosGraus("Nó", nomes), W(0.5), LarguraColuna);
        // The settlement records have no node column. Row r belongs to support r, which supplies
        // the node number, so both tables must keep the same order; the loop ends with the shorter
        // one.
        for (std::size_t r = 0; r < d_.Apoios.size() && r < d_.Cedimentos.size(); ++r) {
            std::vector<std::string> l{FormatarInteiro(static_cast<int>(d_.Apoios[r][0]))};
            for (int k = 0; k < ndf; ++k)
                l.push_back(FormatarNumero(d_.Cedimentos[r][std::size_t(k)]));
            Linha(l);
        }
        rel_.InserirTabela();
    }
}

void TRelatorioAnalise::RelAcoesBarras() {
    if (!Ligada(4) || !CargasDistribuidas) return;
    bool alguma = false;
    for (float n : d_.NumCargasDistribuidas)
        alguma = alguma || n > 0;
    if (!alguma) return;
    // The loads of every state are read first: a state that cannot be read leaves the chapter out.
    std::vector<std::vector<CargaDistribuidaRelatorio>> cargas(std::size_t(d_.nec));
    for (int s = 0; s < d_.nec; ++s) {
        // States without loads are not asked for, and their slot stays empty. The second loop
        // repeats the same test, so the two passes agree on which states get a table.
        if (d_.NumCargasDistribuidas[std::size_t(s)] < 1) continue;
        // The lookup counts states from 1, while the tables here count from 0. Since all loads are
        // fetched before the title is written, a refusal leaves no half chapter in the report.
        auto c = CargasDistribuidas(s + 1);
        if (!c) return;
        cargas[std::size_t(s)] = std::move(*c);
    }
    const auto nomes = NomesEstados();
    TituloCapitulo("AÇÕES NAS BARRAS");
    for (int s = 0; s < d_.nec; ++s) {
        if (d_.NumCargasDistribuidas[std::size_t(s)] < 1) continue;
        if (s != 0) rel_.LinhaEmBranco();
        TituloSecao("Nome Estado: " + NomeEstado(nomes, s));
        LinhaUnidades(FL());
        rel_.CriarTabela(5);
        // The columns have three different widths, which Tabela cannot give, so the table is set
        // up by hand in the same order: widths, headers, adjustment.
        const int larguras[5] = {W(0.5), LarguraColuna, LarguraColuna, W(2), W(2)};
        const char* const cab[5] = {"Barra", "qi", "qf", "Tipo", "Eixo"};
        for (int c = 0; c < 5; ++c) {
            rel_.LarguraColuna(c, larguras[c]);
            rel_.TextoCelulaEx(cab[c], 0, c, TX_NEGRITO, PR_CENTRALIZADO);
        }
        rel_.AjustarLarguraTabela();
        static const char* const eixos[] = {"X Local",  "Y Local",  "Z Local",  "Local Gravidade",
                                            "X Global", "Y Global", "Z Global", "Gravidade"};
        int linhas = 0;
        for (const auto& c : cargas[std::size_t(s)]) {
            // Only types 4 to 6 have a separate end value. For the others the start value is shown
            // in both columns: type 2 with Qi 5 prints 5 and 5, whatever Qf holds. A type outside
            // 1 to 7 or an axis outside 1 to 8 leaves its cell blank.
            const bool trapezoidal = c.Tipo >= 4 && c.Tipo <= 6;
            const char* tipo = c.Tipo >= 1 && c.Tipo <= 3 ? "Retangular"
                               : trapezoidal              ? "Trapeizodal"
                               : c.Tipo == 7              ? "Momento Torsor"
                                                          : "";
            Linha({FormatarInteiro(c.Barra), FormatarNumero(c.Qi), FormatarNumero(trapezoidal ? c.Qf : c.Qi), tipo,
                   c.Eixo >= 1 && c.Eixo <= 8 ? eixos[c.Eixo - 1] : ""});
            ++linhas;
        }
        if (linhas == 0) RegraVazia("Sem cargas visíveis.");
        else rel_.InserirTabela();
    }
}

void TRelatorioAnalise::RelAcoesNodais() {
    if (!Ligada(3)) return;
    int total = 0;
    for (float n : d_.NumCargasConcentradas)
        total = static_cast<int>(total + n);
    if (total < 1) return;
    const auto nomes = NomesEstados();
    TituloCapitulo("AÇÕES NODAIS");
    for (int s = 0; s < d_.nec; ++s) {
        const int n = static_cast<int>(d_.NumCargasConcentradas[std::size_t(s)]);
        if (n < 1) continue;
        if (s != 0) rel_.LinhaEmBranco();
        TituloSecao("Nome Estado: " + NomeEstado(nomes, s));
        LinhaUnidades(FL());
        Tabela(CabecalhosGraus("Nó", NomesForcas), W(0.5), LarguraColuna);
        // Each load takes seven consecutive rows, with one column per state: the node number, then
        // six components. Load j = 2 uses rows 14 to 20. Testing row 7 * j + 6 makes sure the
        // whole block is there before any of it is read, so a count larger than the table ends the
        // loop early.
        for (int j = 0; j < n && std::size_t(7 * j + 6) < d_.CargasConcentradas.size(); ++j) {
            const auto v = [&](int c) { return d_.CargasConcentradas[std::size_t(7 * j + c)][std::size_t(s)]; };
            std::vector<std::string> l{FormatarInteiro(static_cast<int>(v(0)))};
            for (int k = 0; k < d_.ndf; ++k)
                l.push_back(FormatarNumero(v(k + 1)));
            Linha(l);
        }
        rel_.InserirTabela();
    }
}

// ---- Results --------------------------------------------------------------------------------

void TRelatorioAnalise::RelTituloResultados() {
    // This heading belongs before the first combination. RelResultadosCombinacao writes its own
    // headings with the second and third flags of SubTitulo, one and two levels below this one.
    if (!Ligada(5) && !Ligada(6) && !Ligada(7)) return;
    rel_.LinhaEmBranco();
    rel_.Quebra();
    rel_.Paragrafo(rel_.SubTitulo(true, false, false) + "RESULTADOS", TX_TITULO, PR_ESQUERDA);
    rel_.Quebra();
}

void TRelatorioAnalise::RelResultadosCombinacao(const S_Combinacao& c, int posicao, const ResultadosCombinacao& r) {
    if (Desligada(5) && Desligada(6) && Desligada(7)) return;
    const int ndf = d_.ndf;
    const auto nomes = NomesEstados();
    if (posicao != 0) rel_.LinhaEmBranco();
    rel_.Paragrafo(rel_.SubTitulo(false, true, false) + std::string(NomeCombinacao(c)), TX_SUBTITULO, PR_ESQUERDA);
    rel_.LinhaEmBranco();
    Tabela({"Estado", "Gama", "PSI0", "PSI1,2"}, W(2), LarguraColuna);
    for (int s : EstadosListados(c, nomes))
        Linha({NomeEstado(nomes, s), FormatarNumero(c.Gama[s]), FormatarNumero(c.Psi0[s]), FormatarNumero(c.Psi12[s])});
    rel_.InserirTabela();

    const auto subtitulo = [&](const char* texto) {
        rel_.LinhaEmBranco();
        rel_.Paragrafo(rel_.SubTitulo(false, false, true) + texto, TX_SUBTITULO, PR_ESQUERDA);
        rel_.LinhaEmBranco();
    };
    // Each table is written only when its results are there.
    if (Ligada(5) && r.Deslocamentos.size() >= std::size_t(ndf) * std::size_t(d_.nn)) {
        subtitulo("Deslocamentos Nodais - Eixos Globais(não ponderadas)");
        LinhaUnidades(NomeUnidadeComprimento + "-rad*1000");
        const char* const nomesD[6] = {"Desl.x", "Desl.y", "Desl.z", "Giro x", "Giro y", "Giro z"};
        Tabela(CabecalhosGraus("Nó", nomesD), W(0.5), LarguraColuna);
        const int nnv = std::min(NumNosAnalise, d_.nn);
        for (int j = 0; j < nnv; ++j) {
            std::vector<std::string> l{FormatarInteiro(j + 1)};
            for (int k = 0; k < ndf; ++k) {
                // Values are stored node by node: with ndf 6, the fifth degree (k = 4) of node 4
                // (j = 3) is at 3 * 6 + 4 = 22. Rotations are multiplied by 1000 to match the unit
                // line, so 0.0025 rad prints as 2.5. With fewer than six degrees nothing is
                // scaled.
                const double v = r.Deslocamentos[std::size_t(j * ndf + k)];
                l.push_back(FormatarNumero(ndf == 6 && k >= 3 ? v * 1000 : v));
            }
            Linha(l);
        }
        rel_.InserirTabela();
    }
    if (Ligada(6) && r.Esforcos.size() >= std::size_t(2 * ndf) * std::size_t(d_.ne)) {
        subtitulo("Esforços nos extremos das barras - Eixos Locais");
        LinhaUnidades(FL());
        TabelaEsforcosCombinacao(r.Esforcos, nullptr);
        rel_.InserirTabela();
    }
    if (Ligada(7) && r.Reacoes.size() >= std::size_t(ndf) * std::size_t(d_.nn)) {
        subtitulo("Reações Nodais - Eixos Globais(não ponderadas)");
        LinhaUnidades(FL());
        TabelaReacoes([&](int j, int k) { return r.Reacoes[std::size_t(j * ndf + k)]; });
    }
}

// Leaves the table open and returns the number of rows, so the caller decides between inserting
// and discarding it. When given, aoValor receives each value in bar, end, degree order, including
// those shown as dashes, which lets the second-order report build its file in the same pass.
int TRelatorioAnalise::TabelaEsforcosCombinacao(const std::vector<float>& esforcos,
                                                const std::function<void(float)>& aoValor) {
    const int ndf = d_.ndf;
    if (d_.CodigoEstrutura == ArquivosAnalise::CodigoEstruturaPortico) {
        const std::pair<bool, int> tipos[] = {{d_.TreEsp, 3}, {d_.PorEsp, 4}, {d_.Grelha, 2}, {d_.PilCon, 7}, {d_.Terca, 5}};
        for (const auto& [ligado, tipo] : tipos)
            if (ligado) rel_.Paragrafo(SiglaTipoBarra(unsigned(tipo)) + ": " + NomeTipoBarra(unsigned(tipo)), TX_NORMAL, PR_ESQUERDA);
    }
    auto cab = CabecalhosGraus("Nó", NomesForcas);
    cab.insert(cab.begin(), "Barra");
    Tabela(cab, W(0.8), LarguraColuna);
    // Tabela gives every column after the first the common width. The node column is narrowed
    // afterwards, so the table width has to be adjusted a second time.
    rel_.LarguraColuna(1, W(0.8));
    rel_.AjustarLarguraTabela();
    int linhas = 0;
    for (int j = 0; j < d_.ne; ++j) {
        const int t = static_cast<int>(d_.TiposBarra[std::size_t(j)]);
        // The diaphragms are skipped before aoValor is reached, so they are absent from the values
        // handed to the caller as well as from the rows.
        if (t == 10) continue;
        for (int extremo = 0; extremo < 2; ++extremo) {
            std::vector<std::string> l{FormatarInteiro(j + 1) + "-" + SiglaTipoBarra(unsigned(t)),
                                       FormatarInteiro(static_cast<int>(d_.Conectividades[std::size_t(j)][extremo]))};
            for (int k = 0; k < ndf; ++k) {
                // Both ends of a bar lie next to each other: the second end of bar j = 2 with ndf
                // 6 starts at (2 * 2 + 1) * 6 = 30. The array must hold 2 * ndf values for every
                // bar, diaphragms included; the callers check this.
                const float v = esforcos[std::size_t((2 * j + extremo) * ndf + k)];
                if (aoValor) aoValor(v);
                const bool traco = (Axial(t) && k > 2) || (extremo == 1 && t == 2 && (k == 0 || k == 1 || k == 5));
                l.push_back(traco ? "---" : FormatarNumero(v));
            }
            Linha(l);
            ++linhas;
        }
    }
    return linhas;
}

void TRelatorioAnalise::RelEnvoltoria(const EnvoltoriaRelatorio& e) {
    const int ndf = d_.ndf;
    const auto nomes = NomesEstados();
    // A table needs both its maximum and its minimum array in full size, since each row pair reads
    // from both. Switch and data are joined before anything is written, so the title never stands
    // without a table below it.
    const bool temDesl = e.DeslocamentosMax.size() >= std::size_t(ndf * d_.nn) && e.DeslocamentosMin.size() >= std::size_t(ndf * d_.nn);
    const bool temEsf = e.EsforcosMax.size() >= std::size_t(2 * ndf * d_.ne) && e.EsforcosMin.size() >= std::size_t(2 * ndf * d_.ne);
    const bool desl = Ligada(8) && temDesl, esf = Ligada(9) && temEsf;
    if (!desl && !esf) return;
    rel_.LinhaEmBranco();
    rel_.LinhaEmBranco();
    rel_.Quebra();
    rel_.Paragrafo(rel_.SubTitulo(true, false, false) + "ENVOLTÓRIA DE MÁXIMOS E MÍNIMOS", TX_TITULO, PR_ESQUERDA);
    rel_.Quebra();
    const auto secao = [&](const char* texto) {
        rel_.Paragrafo(rel_.SubTitulo(false, true, false) + texto, TX_SUBTITULO, PR_ESQUERDA);
        rel_.LinhaEmBranco();
    };
    if (desl) {
        secao("Deslocamentos nodais");
        LinhaUnidades(NomeUnidadeComprimento + "-rad*1000");
        const char* const nomesD[6] = {"Des. x", "Des. y", "Des. z", "Giro x", "Giro y", "Giro z"};
        Tabela(CabecalhosGraus("Nó", nomesD), LarguraColuna, LarguraColuna);
        for (int i = 0; i < d_.nn; ++i)
            for (const auto& [rotulo, tabela] : {std::pair{" Max.", &e.DeslocamentosMax}, std::pair{" Min.", &e.DeslocamentosMin}}) {
                // Each node takes two rows, the maximum and then the minimum, told apart by the
                // label after the number, as in "7 Max." and "7 Min.".
                std::vector<std::string> l{FormatarInteiro(i + 1) + rotulo};
                for (int k = 0; k < ndf; ++k) {
                    const double v = (*tabela)[std::size_t(i * ndf + k)];
                    l.push_back(FormatarNumero(ndf == 6 && k >= 3 ? v * 1000 : v));
                }
                Linha(l);
            }
        rel_.InserirTabela();
    }
    if (esf) {
        rel_.LinhaEmBranco();
        secao("Solicitações nos extremos das barras( Eixos Locais)");
        LinhaUnidades(FL());
        if (d_.MulTip) {
            LegendaTipos();
            rel_.LinhaEmBranco();
        }
        auto cab = CabecalhosGraus("Nó", NomesForcas);
        cab.insert(cab.begin(), "Barra");
        Tabela(cab, W(0.8), LarguraColuna);
        for (int i = 0; i < d_.ne; ++i) {
            const int t = static_cast<int>(d_.TiposBarra[std::size_t(i)]);
            for (int extremo = 0; extremo < 2; ++extremo)
                for (const auto& [rotulo, tabela] : {std::pair{" Max.", &e.EsforcosMax}, std::pair{" Min.", &e.EsforcosMin}}) {
                    std::vector<std::string> l{
                        FormatarInteiro(i + 1) + "-" + SiglaTipoBarra(unsigned(t)),
                        FormatarInteiro(static_cast<int>(d_.Conectividades[std::size_t(i)][extremo])) + rotulo};
                    for (int k = 0; k < ndf; ++k)
                        l.push_back(extremo == 1 && Axial(t) && k > 2
                                        ? "---"
                                        : FormatarNumero((*tabela)[std::size_t((2 * i + extremo) * ndf + k)]));
                    Linha(l);
                }
        }
        rel_.InserirTabela();

        // The reactions of the single states belong to the block of the bar forces: they appear
        // only when that table is written, and otherwise depend on their own data alone.
        if (e.ReacoesEstados.size() >= std::size_t(ndf * d_.nn)) {
            rel_.LinhaEmBranco();
            secao("Reações Nodais dos Estados de Ações Isolados - Eixos Globais");
            LinhaUnidades(FL());
            for (int s = 0; s < d_.nec; ++s) {
                if (s > 0) rel_.LinhaEmBranco();
                rel_.Paragrafo(rel_.SubTitulo(false, false, true) + "Nome Estado: " + NomeEstado(nomes, s), TX_SUBTITULO,
                               PR_ESQUERDA);
                rel_.LinhaEmBranco();
                TabelaReacoes([&](int j, int k) {
                    // Rows are degrees of freedom and columns are states. A row too short for this
                    // state reads as zero instead of past its end.
                    const auto& linha = e.ReacoesEstados[std::size_t(j * ndf + k)];
                    return std::size_t(s) < linha.size() ? linha[std::size_t(s)] : 0.0f;
                });
            }
        }
    }
}

void TRelatorioAnalise::RelReacoes(const std::vector<S_Combinacao>& combinacoes, const Matriz<float>& reacoes) {
    if (Desligada(7)) return;
    const int ndf = d_.ndf;
    // The matrix needs one row per degree of freedom of every node, because TabelaReacoes may ask
    // for any supported one. Each combination has its own column.
    if (reacoes.size() < std::size_t(ndf * d_.nn)) return;
    const auto nomes = NomesEstados();
    TituloCapitulo("REAÇÕES NODAIS - Eixos Globais(não ponderadas)");
    rel_.LinhaEmBranco();
    rel_.Paragrafo("Unidades: " + FL(), TX_NORMAL, PR_ESQUERDA);
    for (std::size_t i = 0; i < combinacoes.size(); ++i) {
        const auto& c = combinacoes[i];
        // The generated second-order copies are passed over without renumbering: i stays the
        // position in the full list, which is also the column in the reactions.
        if (c.GeradaSegundaOrdem) continue;
        // A combination without its column of reactions gets no table.
        if (!reacoes.empty() && i >= reacoes[0].size()) continue;
        rel_.LinhaEmBranco();
        rel_.Paragrafo(rel_.Titulo(false, true) + std::string(NomeCombinacao(c)) + " de ações:", TX_SUBTITULO, PR_ESQUERDA);
        // The states are written as a sum after the name, the first with a space before it and the
        // others with a plus sign, as in "A + B + C".
        bool primeiro = true;
        for (int s : EstadosListados(c, nomes)) {
            rel_.Texto((primeiro ? " " : " + ") + NomeEstado(nomes, s), TX_NORMAL);
            primeiro = false;
        }
        rel_.LinhaEmBranco();
        TabelaReacoes([&](int j, int k) { return reacoes[std::size_t(j * ndf + k)][i]; });
    }
}

void TRelatorioAnalise::RelVigasMistas(const ConsultaVigasMistas& host) {
    // The count and the record lookup are required. Calcular and IdBarra may be left unset and are
    // tested where they are used.
    if (!Ligada(14) || !host.Quantidade || !host.Registro) return;
    const int n = host.Quantidade();
    if (n <= 0) return;
    TituloCapitulo("VIGAS MISTAS");
    rel_.LinhaEmBranco();
    TituloSecao("Análise das Vigas Mistas");
    LinhaUnidades(FL());
    const std::vector<std::string> cabecalhos = {"VM/L[m]", "Msd0", "Msd", "Vsd", "f1[mm]", "f2[mm]", "ft[mm]", "L/ft"};
    rel_.CriarTabela(8);
    rel_.LarguraColuna(0, W(0.75));
    rel_.LarguraColunas(1, 3, LarguraColuna);
    rel_.LarguraColunas(4, 7, W(0.75));
    rel_.AjustarLarguraTabela();
    for (int c = 0; c < 8; ++c)
        rel_.TextoCelulaEx(cabecalhos[std::size_t(c)], 0, c, TX_NEGRITO, PR_CENTRALIZADO);
    for (int i = 0; i < n; ++i) {
        const S_DadosVigaMista* r = host.Registro(i);
        if (!r) continue;
        // Called before the row is built, so the values shown are those the record holds after the
        // calculation.
        if (host.Calcular) host.Calcular(r->Id);
        // The two deflections are added with their signs and only then made positive: 12 and -2
        // give 10 mm. The span is in metres, so it is multiplied by 1000 for the ratio: 8 m over
        // 20 mm gives 400. A total of practically zero shows dashes, which avoids the division.
        const double ft = std::fabs(double(r->Flecha1) + r->Flecha3);
        Linha({"VM" + FormatarInteiro(r->Id) + "/" + FormatarNumero(r->Vao), FormatarNumero(double(r->RazaoMomentos) * r->MySd),
               FormatarNumero(r->MySd), FormatarNumero(r->VzSd), FormatarNumero(r->Flecha1), FormatarNumero(r->Flecha3),
               FormatarNumero(ft), ft > 1e-10 ? FormatarNumero(r->Vao * 1000.0 / ft) : "---"});
    }
    rel_.InserirTabela();
    rel_.LinhaEmBranco();
    TituloSecao("Composição das Vigas Mistas");
    rel_.CriarTabela(2);
    rel_.LarguraColuna(0, W(0.75));
    rel_.LarguraColuna(1, W(3));
    rel_.AjustarLarguraTabela();
    rel_.TextoCelulaEx("VM", 0, 0, TX_NEGRITO, PR_CENTRALIZADO);
    rel_.TextoCelulaEx("Barras", 0, 1, TX_NEGRITO, PR_CENTRALIZADO);
    for (int i = 0; i < n; ++i) {
        const S_DadosVigaMista* r = host.Registro(i);
        if (!r) continue;
        std::string barras;
        // Goes through all bars and keeps those whose host identifier is this beam's, giving a
        // list such as "3,4,7" with numbers counted from 1. Without IdBarra the loop does not run
        // and the list stays empty.
        for (int b = 0; host.IdBarra && b < d_.ne; ++b)
            if (host.IdBarra(b) == r->Id) barras += (barras.empty() ? "" : ",") + FormatarInteiro(b + 1);
        rel_.TextoCelula("VM" + FormatarInteiro(r->Id), 0);
        rel_.TextoCelulaEx(barras, 1, 1, TX_NORMAL, PR_CENTRALIZADO);
    }
    rel_.InserirTabela();
}

// Writes one pass of a second-order copy: forces and reactions when solicitacoes is set,
// displacements otherwise. Each result table goes together with a binary file whose name ends in
// the position + 1. Both are filled in the same loop, so a change to the rows can also change the
// file layout.
void TRelatorioAnalise::RelCombinacaoNaoLinear(const S_Combinacao& c, int posicao, bool solicitacoes,
                                                const ResultadosCombinacao& r, DestinoResultados& destino) {
    if (Desligada(5) && Desligada(6) && Desligada(7)) return;
    const int ndf = d_.ndf;
    const auto nomes = NomesEstados();
    const std::string n = std::to_string(posicao + 1);
    // Both helpers append the four raw bytes of a value, so the files use the machine's byte order
    // and have no separators; a reader depends on the exact order of the calls.
    const auto int32 = [](std::string& s, std::int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    const auto real = [](std::string& s, float v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    rel_.LinhaEmBranco();
    rel_.Paragrafo(rel_.Titulo(true, false) + "Combinação: " + std::string(NomeCombinacao(c)) +
                       (solicitacoes ? " (Solicitações)" : " (Deslocamentos)"),
                   TX_TITULO, PR_ESQUERDA);
    rel_.LinhaEmBranco();
    // The factors shown are those of the pass: Gama and PSI0 for the forces, PSI12 for the
    // displacements.
    if (solicitacoes) {
        Tabela({"Estado", "Gama", "PSI0"}, W(2), LarguraColuna);
        for (int s : EstadosListados(c, nomes))
            Linha({NomeEstado(nomes, s), FormatarNumero(c.Gama[s]), FormatarNumero(c.Psi0[s])});
    } else {
        Tabela({"Estado", "PSI12"}, W(2), LarguraColuna);
        for (int s : EstadosListados(c, nomes))
            Linha({NomeEstado(nomes, s), FormatarNumero(c.Psi12[s])});
    }
    rel_.InserirTabela();
    const auto secao = [&](const char* texto, const std::string& unidade) {
        rel_.LinhaEmBranco();
        rel_.Paragrafo(rel_.Titulo(false, true) + texto, TX_TITULO, PR_ESQUERDA);
        rel_.LinhaEmBranco();
        LinhaUnidades(unidade);
    };
    const auto fimTabela = [&](int linhas) {
        if (linhas == 0) RegraVazia("Sem dados visíveis.");
        else rel_.InserirTabela();
    };
    if (solicitacoes && Ligada(6) && r.Esforcos.size() >= std::size_t(2 * ndf) * std::size_t(d_.ne)) {
        secao("Esforços nos extremos das barras - Eixos Locais ( Com Ponderação )", FL());
        // The count holds every bar, rigid diaphragms (left out of the records) included.
        std::string arquivo;
        int32(arquivo, d_.ne);
        int32(arquivo, ndf);
        // The file receives every value unrounded, also where the table shows dashes. With ndf 6,
        // 10 bars and one diaphragm among them, the header says 10 but only 9 * 12 = 108 floats
        // follow, 440 bytes in all; a reader has to know the bar types to match them.
        fimTabela(TabelaEsforcosCombinacao(r.Esforcos, [&](float v) { real(arquivo, v); }));
        destino.Gravar(".r2SolHip" + n, arquivo);
    }
    if (solicitacoes && Ligada(7) && r.Reacoes.size() >= std::size_t(ndf) * std::size_t(d_.nn)) {
        secao("Reações Nodais - Eixos Globais ( Com Ponderacao )", FL());
        Tabela(CabecalhosGraus("Nó", NomesForcas), W(0.5), LarguraColuna);
        std::string arquivo;
        // This file has no node count. After ndf comes one block per supported node: its index
        // from 0, then ndf floats. Three nodes with ndf 6 give 4 + 3 * 28 = 88 bytes, so the
        // number of nodes follows from the size. The table shows the same node as index + 1.
        int32(arquivo, ndf);
        int linhas = 0;
        // Every degree of freedom of a supported node, free ones too.
        for (int j = 0; j < d_.nn; ++j) {
            if (!TemApoio(j)) continue;
            int32(arquivo, j);
            std::vector<std::string> l{FormatarInteiro(j + 1)};
            for (int k = 0; k < ndf; ++k) {
                const float v = r.Reacoes[std::size_t(j * ndf + k)];
                real(arquivo, v);
                l.push_back(FormatarNumero(v));
            }
            Linha(l);
            ++linhas;
        }
        fimTabela(linhas);
        destino.Gravar(".r2RecHip" + n, arquivo);
    }
    if (!solicitacoes && Ligada(5) && r.Deslocamentos.size() >= std::size_t(ndf) * std::size_t(d_.nn)) {
        secao("Deslocamentos Nodais - Eixos Globais ( Com Ponderação )", NomeUnidadeComprimento + "-rad*1000");
        const char* const nomesD[6] = {"Desl.x", "Desl.y", "Desl.z", "Giro x", "Giro y", "Giro z"};
        Tabela(CabecalhosGraus("Nó", nomesD), W(0.5), LarguraColuna);
        const int nnv = std::min(NumNosAnalise, d_.nn);
        std::string arquivo;
        // The header holds the number of nodes written, not the number in the model, then ndf. Two
        // nodes with ndf 6 give 8 + 2 * 24 = 56 bytes.
        int32(arquivo, nnv);
        int32(arquivo, ndf);
        for (int j = 0; j < nnv; ++j) {
            std::vector<std::string> l{FormatarInteiro(j + 1)};
            for (int k = 0; k < ndf; ++k) {
                const float v = r.Deslocamentos[std::size_t(j * ndf + k)];
                // The file keeps rotations in radians as computed; only the table shows them
                // multiplied by 1000.
                real(arquivo, v);
                l.push_back(FormatarNumero(ndf == 6 && k >= 3 ? double(v) * 1000 : v));
            }
            Linha(l);
        }
        fimTabela(nnv);
        destino.Gravar(".r2DeslHip" + n, arquivo);
    }
}

} // namespace segora
