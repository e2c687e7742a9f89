/*
 * Holds a rectangular table of texts by row, with one width per column and a separate list of row
 * ids, and turns it into CSV. Reads outside the table give an empty text, 0 or nullopt, and writes
 * outside it do nothing, apart from ids, whose list grows to the row asked for. Changes to shape,
 * texts or widths raise Versao so that a view can refresh; setting an id does not. The strict
 * number reader also decides how a cell is written to CSV.
 */
#include "C_GradePlanilha.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "Numeros.h"

namespace {
// Celula returns a reference, so the empty text it hands out has to outlive the call.
const std::string Vazio;
} // namespace

void CGradePlanilha::DefinirColCount(int n) {
    // At least one column remains, so a request for 0 or -3 gives 1.
    n = std::max(1, n);
    if (n == colunas_) return;
    colunas_ = n;
    for (auto& linha : celulas_)
        linha.resize(static_cast<std::size_t>(n));
    // Added columns start at DefaultColWidth; those that stay keep their width.
    larguras_.resize(static_cast<std::size_t>(n), DefaultColWidth);
    ++Versao;
}

void CGradePlanilha::DefinirRowCount(int n) {
    n = std::max(1, n);
    if (n == RowCount()) return;
    // New rows get colunas_ cells at once, because Celula checks the column against colunas_ and
    // not against the row's own size.
    celulas_.resize(static_cast<std::size_t>(n),
                    std::vector<std::string>(static_cast<std::size_t>(colunas_)));
    ++Versao;
}

void CGradePlanilha::LimparCelulas() {
    for (auto& linha : celulas_)
        for (auto& c : linha)
            c.clear();
    ++Versao;
}

const std::string& CGradePlanilha::Celula(int coluna, int linha) const {
    if (coluna < 0 || coluna >= colunas_ || linha < 0 || linha >= RowCount()) return Vazio;
    return celulas_[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)];
}

void CGradePlanilha::DefinirCelula(int coluna, int linha, std::string texto) {
    if (coluna < 0 || coluna >= colunas_ || linha < 0 || linha >= RowCount()) return;
    celulas_[static_cast<std::size_t>(linha)][static_cast<std::size_t>(coluna)] = std::move(texto);
    ++Versao;
}

int CGradePlanilha::LarguraColuna(int coluna) const {
    if (coluna < 0 || coluna >= colunas_) return 0;
    return larguras_[static_cast<std::size_t>(coluna)];
}

void CGradePlanilha::DefinirLarguraColuna(int coluna, int largura) {
    if (coluna < 0 || coluna >= colunas_) return;
    larguras_[static_cast<std::size_t>(coluna)] = largura;
    ++Versao;
}

void CGradePlanilha::LarguraPadraoColunas() {
    std::fill(larguras_.begin(), larguras_.end(), DefaultColWidth);
    ++Versao;
}

int CGradePlanilha::SomaLarguras() const {
    int soma = 0;
    for (int l : larguras_)
        soma += l;
    return soma;
}

void CGradePlanilha::DefinirIdLinha(int linha, std::int32_t id) {
    if (linha < 0) return;
    // With two ids stored, setting row 4 grows the list to five; rows 2 and 3 read as 0, no
    // entity.
    if (IdsLinhas.size() <= static_cast<std::size_t>(linha))
        IdsLinhas.resize(static_cast<std::size_t>(linha) + 1, 0);
    IdsLinhas[static_cast<std::size_t>(linha)] = id;
}

std::int32_t CGradePlanilha::IdLinha(int linha) const {
    if (linha < 0 || static_cast<std::size_t>(linha) >= IdsLinhas.size()) return 0;
    return IdsLinhas[static_cast<std::size_t>(linha)];
}

std::optional<int> CGradePlanilha::IndiceDaLinha(int linha) const {
    const std::optional<long long> n = plat::LerInteiroEstrito(Celula(0, linha));
    // The lower bound is INT_MIN + 1 so that subtracting one still fits an int. A cell "1" gives 0
    // and a cell "0" gives -1, so the caller still has to check the position against its list.
    if (!n || *n < INT_MIN + 1 || *n > INT_MAX) return std::nullopt;
    return static_cast<int>(*n - 1);
}

namespace {

std::string CampoCsv(const std::string& texto) {
    // Numbers are tested first: "2.5" becomes "2,5", while a text that merely contains dots keeps
    // them.
    if (NumeroDaCelula(texto)) {
        std::string r = texto;
        std::replace(r.begin(), r.end(), '.', ',');
        return r;
    }
    if (texto.find_first_of(";\"\r\n") == std::string::npos) return texto;
    std::string r = "\"";
    for (char c : texto) {
        // A quote inside a quoted field is doubled: a"b is written as "a""b".
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

} // namespace

std::string CGradePlanilha::TextoCsv(std::string_view caption) const {
    std::string r = CampoCsv(std::string(caption));
    r += "\r\n";
    for (const auto& linha : celulas_) {
        for (std::size_t c = 0; c < linha.size(); ++c) {
            r += CampoCsv(linha[c]);
            r += c + 1 < linha.size() ? ";" : "\r\n";
        }
    }
    return r;
}

std::optional<double> NumeroDaCelula(std::string_view texto) {
    const std::optional<double> v = plat::LerRealEstrito(texto);
    // The model keeps single precision: a value beyond it, or one it would keep as 0 (an area of
    // 1e-50 would pass as positive and be stored as none), is no number for a cell.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max() ||
        (*v != 0 && static_cast<float>(*v) == 0))
        return std::nullopt;
    // The double goes back unrounded; float serves just for the range test.
    return v;
}

int InteiroInicialDaCelula(std::string_view texto) {
    std::size_t i = 0;
    while (i < texto.size() && (texto[i] == ' ' || texto[i] == '\t'))
        ++i;
    bool negativo = false;
    // Either sign is consumed, but only '-' sets the flag.
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) negativo = texto[i++] == '-';
    long long n = 0;
    for (; i < texto.size() && std::isdigit(static_cast<unsigned char>(texto[i])); ++i) {
        n = n * 10 + (texto[i] - '0');
        // Testing after each digit keeps n far below the limit of long long, however many digits
        // follow.
        if (n > INT_MAX) return negativo ? INT_MIN : INT_MAX; // beyond any list: refused by the check
    }
    // Reading stops at the first non-digit: "-12abc" gives -12 and "abc" gives 0.
    return static_cast<int>(negativo ? -n : n);
}
