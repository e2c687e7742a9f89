/*
 * Keeps the model's nodes in list order and answers which node lies at a point, adding one when
 * none does. A plain lookup scans the list, while between IniciarLote and FinalizarLote lookups
 * that may add go through a CIndiceNos, which files list positions by cell. Since the index holds
 * positions and cells, Adicionar and a move in DefinirOuAdicionarNo drop it, and the next batched
 * lookup builds it again. The items are stored as CEntidade pointers, and the static_casts rely on
 * each being a CPonto. Both selection methods end in PrepararEdicao, which refills Modelo; the
 * bounds are refreshed by separate calls, not by edits.
 */
#include "C_ListaPontos.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "C_BlocoEntidades.h"
#include "C_NativeIO.h"
#include "RenumeracaoPorChaves.h"

namespace {

constexpr std::int32_t VersaoListaPontos = 1;
// Carregar refuses this version and everything above it, so with 45 a block marked 44 is still
// read.
constexpr std::int32_t VersaoRecusada = 45;
// Keys closer than this count as equal when renumbering.
constexpr double FolgaRenumeracao = 0.001;
// A quotient this close to a whole number is that number (float coordinates carry small
// representation errors that must not cost a whole step).
constexpr double FolgaArredondamento = 1e-4;

double DistanciaPonto(const CPonto& no, float x, float y, float z) {
    const double dx = double(no.X) - x, dy = double(no.Y) - y, dz = double(no.Z) - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float Arredondar(float valor, double passo) {
    double q = double(valor) / passo;
    const double inteiro = std::round(q);
    q = std::fabs(q - inteiro) <= FolgaArredondamento ? inteiro : std::trunc(q);
    return static_cast<float>(q * passo);
}

double Coordenada(const CPonto& no, int eixo) {
    switch (eixo) {
    case 0:
        return no.X;
    case 1:
        return no.Y;
    default:
        return no.Z;
    }
}

} // namespace

CListaPontos::CListaPontos() : Modelo(std::make_unique<CPonto>(false)) {}

// Defined here, where CIndiceNos is a complete type, as unique_ptr needs to delete lote_.
CListaPontos::~CListaPontos() = default;

// Only raises the flag: the index needs a tolerance for its cell size, so the first
// BuscarOuAdicionarNo of the batch builds it.
void CListaPontos::IniciarLote() {
    emLote_ = true;
    lote_.reset();
}

void CListaPontos::FinalizarLote() {
    emLote_ = false;
    lote_.reset();
}

// Version, count and nodes go out in the order in which Carregar reads them; changing one side
// means changing the other.
int CListaPontos::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("Pontos");
    saida.EscreverInt(VersaoListaPontos);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaPontos::Carregar(CNativeIn& entrada) {
    // Set before the first read that can fail, so that PrimeiroLido is right even after a refused
    // block.
    primeiroLido_ = Count();
    if (!entrada.LerInicioBloco("Pontos")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao >= VersaoRecusada) return false;
    std::int32_t n = 0;
    if (!entrada.LerInt(n)) return false;
    // Files from format 33 on carry each node's identity.
    const bool gerarId = entrada.VersaoArquivo <= 32;
    bool ok = true;
    CBlocoEntidades bloco(sizeof(CPonto), CBlocoEntidades::QueCabem(n, entrada.BytesRestantes()));
    for (std::int32_t i = 0; i < n; ++i) {
        // The unique_ptr owns the node until it has been read whole; one that fails halfway is
        // destroyed and never enters the list.
        std::unique_ptr<CPonto> no(bloco.Construir<CPonto>(gerarId));
        if (!no->Carregar(entrada)) {
            ok = false;
            break;
        }
        Add(no.release());
    }
    // Appending renumbers the list; once for the whole block gives the same numbers.
    Renumerar();
    // After a failed node the end of the block is not read. The nodes appended before the failure
    // stay in the list, numbered, from primeiroLido_ on.
    return ok && entrada.LerFimBloco();
}

void CListaPontos::Adicionar(CPonto* no) {
    if (!no) return;
    lote_.reset(); // a node the index did not add
    Add(no);
    Renumerar();
}

CPonto* CListaPontos::BuscarNo(float x, float y, float z, float tolerancia) const {
    if (Vazia()) return nullptr;
    // The modes differ when several nodes are in reach. With nodes at x = 0 and x = 0.5, a lookup
    // at 0.3 with tolerance 0.4 gives the first node here and the second, nearer one below.
    if (PrimeiraOcorrencia) {
        for (CEntidade* e : itens_) {
            auto* no = static_cast<CPonto*>(e);
            if (DistanciaPonto(*no, x, y, z) <= tolerancia) return no;
        }
        return nullptr;
    }
    CPonto* melhor = nullptr;
    double menor = std::numeric_limits<double>::infinity();
    for (CEntidade* e : itens_) {
        auto* no = static_cast<CPonto*>(e);
        const double d = DistanciaPonto(*no, x, y, z);
        // The strict comparison keeps the earlier of two equally distant nodes; CIndiceNos::Buscar
        // must break ties the same way.
        if (!melhor || d < menor) {
            melhor = no;
            menor = d;
        }
    }
    return menor <= tolerancia ? melhor : nullptr;
}

// A move ignores the tolerance and does not look for another node at the target point.
int CListaPontos::DefinirOuAdicionarNo(int indice, float x, float y, float z, float tolerancia) {
    if (indice != -1) {
        CPonto* no = No(indice);
        if (!no) return -1;
        lote_.reset(); // the node leaves its cell
        no->X = x;
        no->Y = y;
        no->Z = z;
        return no->Numero;
    }
    return BuscarOuAdicionarNo(x, y, z, tolerancia)->Numero;
}

CPonto* CListaPontos::BuscarOuAdicionarNo(float x, float y, float z, float tolerancia) {
    if (emLote_) {
        // The cell size is fixed when the index is built, so another tolerance needs a new index.
        // A batch that alternates between tolerances rebuilds it at every change.
        if (!lote_ || toleranciaLote_ != tolerancia) {
            lote_ = std::make_unique<CIndiceNos>(*this, tolerancia);
            toleranciaLote_ = tolerancia;
        }
        // The index appends the node itself. Going through Adicionar would drop lote_ and renumber
        // the whole list for each new point.
        return lote_->BuscarOuAdicionar(x, y, z);
    }
    if (CPonto* existente = BuscarNo(x, y, z, tolerancia)) return existente;
    auto* no = new CPonto(x, y, z);
    Adicionar(no);
    return no;
}

// The coordinates are written only for a valid position; for -1 or a position outside the list the
// arguments keep their values.
int CListaPontos::EnumerarNos(int indice, float& x, float& y, float& z) const {
    if (indice == -1) return Count();
    const CPonto* no = No(indice);
    if (!no) return -1;
    x = no->X;
    y = no->Y;
    z = no->Z;
    return Count();
}

std::int32_t CListaPontos::EnumeradorNos(void* lista, std::int32_t indice, float* x, float* y, float* z) {
    try {
        // Zeroed because a position past the end still writes its outputs: with 3 nodes, index 3
        // answers -1 and stores 0, 0, 0. A negative index never touches the pointers, so a caller
        // asking for the count may pass null.
        float a = 0, b = 0, c = 0;
        const int r = static_cast<const CListaPontos*>(lista)->EnumerarNos(indice, a, b, c);
        if (indice >= 0) *x = a, *y = b, *z = c;
        return r;
    } catch (...) {
        return -1;
    }
}

void CListaPontos::Limites(CPonto& minimo, CPonto& maximo) const {
    if (Vazia()) return;
    const CPonto* p = No(0);
    float mn[3] = {p->X, p->Y, p->Z}, mx[3] = {p->X, p->Y, p->Z};
    for (CEntidade* e : itens_) {
        const auto* no = static_cast<const CPonto*>(e);
        const float c[3] = {no->X, no->Y, no->Z};
        for (int i = 0; i < 3; ++i) {
            mn[i] = std::min(mn[i], c[i]);
            mx[i] = std::max(mx[i], c[i]);
        }
    }
    minimo.X = mn[0];
    minimo.Y = mn[1];
    minimo.Z = mn[2];
    maximo.X = mx[0];
    maximo.Y = mx[1];
    maximo.Z = mx[2];
}

void CListaPontos::AtualizarLimites() {
    // An empty list must report zeros, not the bounds of nodes that are gone.
    std::fill(std::begin(LimitesModelo), std::end(LimitesModelo), 0.0);
    if (Vazia()) return;
    CPonto minimo(false), maximo(false);
    Limites(minimo, maximo);
    const double valores[6] = {minimo.X, minimo.Y, minimo.Z, maximo.X, maximo.Y, maximo.Z};
    std::copy(std::begin(valores), std::end(valores), LimitesModelo);
}

void CListaPontos::AtualizarLimitesTela() {
    std::fill(std::begin(LimitesTela), std::end(LimitesTela), 0.0);
    // The first visible node replaces the zeros instead of being compared with them; otherwise a
    // lone node at TelaX 500 would give the range 0 to 500. With no visible node the zeros remain.
    bool primeiro = true;
    for (CEntidade* e : itens_) {
        const auto* no = static_cast<const CPonto*>(e);
        if (!no->Visivel) continue;
        const double c[3] = {no->TelaX, no->TelaY, no->TelaZ};
        for (int i = 0; i < 3; ++i) {
            LimitesTela[i] = primeiro ? c[i] : std::min(LimitesTela[i], c[i]);
            LimitesTela[i + 3] = primeiro ? c[i] : std::max(LimitesTela[i + 3], c[i]);
        }
        primeiro = false;
    }
}

void CListaPontos::RenumerarEAtualizarLimites() {
    Renumerar();
    AtualizarLimites();
}

float CListaPontos::Distancia(const CPonto& a, const CPonto& b) {
    return a.Distancia(b);
}

// A node counts once, however many of its Restricoes are not 0.
int CListaPontos::ContarApoios() const {
    return static_cast<int>(std::count_if(itens_.begin(), itens_.end(), [](const CEntidade* e) {
        const auto* no = static_cast<const CPonto*>(e);
        return std::any_of(std::begin(no->Restricoes), std::end(no->Restricoes),
                           [](int r) { return r != 0; });
    }));
}

void CListaPontos::TransformarSelecionados(const STransformacao& transformacao) {
    for (CEntidade* e : itens_) {
        auto* no = static_cast<CPonto*>(e);
        if (!no->Selecionado) continue;
        // The whole image is computed before any coordinate is stored, as each result may depend
        // on all three old ones.
        const std::array<float, 3> p = transformacao.Imagem(no->X, no->Y, no->Z);
        no->X = p[0];
        no->Y = p[1];
        no->Z = p[2];
    }
}

void CListaPontos::ArredondarCoordenadas(float passo) {
    // Written as a negation so that a NaN step is turned away along with zero and negative ones,
    // before Arredondar divides by it.
    if (!(passo > 0.0f)) return;
    for (CEntidade* e : itens_) {
        auto* no = static_cast<CPonto*>(e);
        no->X = Arredondar(no->X, passo);
        no->Y = Arredondar(no->Y, passo);
        no->Z = Arredondar(no->Z, passo);
    }
}

int CListaPontos::SelecionarPorJanela(int maximo, int raio, int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    // A drag shorter than raio becomes a square around the first corner: from (100, 100) to (102,
    // 101) with raio 5 the window is 95 to 105 on both axes. x2 and y2 are set first because they
    // need x1 and y1 before these move.
    if (std::sqrt(dx * dx + dy * dy) < raio) {
        x2 = x1 + raio;
        y2 = y1 + raio;
        x1 -= raio;
        y1 -= raio;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Modelo->Inicializar();
    int ultimo = -1, contados = 0;
    for (int i = 0; i < Count(); ++i) {
        CPonto* no = No(i);
        if (no->Aux == 0) continue;
        // The borders are exclusive: a node exactly on the window's edge is not picked.
        if (!(no->TelaX > x1 && no->TelaX < x2 && no->TelaY > y1 && no->TelaY < y2)) continue;
        no->Selecionado = !no->Selecionado;
        // A node switched off does not count towards maximo. With maximo 1 and two nodes inside,
        // the first selected and the second not, the first is switched off, the second on, and the
        // loop ends with the second's position.
        if (!no->Selecionado) continue;
        ++contados;
        ultimo = i;
        if (maximo > 0 && contados >= maximo) break;
    }
    PrepararEdicao();
    return ultimo;
}

int CListaPontos::SelecionarPorRegiao(const CRegiaoTela& regiao) {
    for (CEntidade* e : itens_) {
        auto* no = static_cast<CPonto*>(e);
        if (no->Aux == 0) continue;
        // The casts drop the fraction, so a node at 10.9 is tested as pixel 10.
        if (regiao.Contem(static_cast<int>(no->TelaX), static_cast<int>(no->TelaY)))
            no->Selecionado = !no->Selecionado;
    }
    // Counts all selected nodes of the list, including those selected before this call.
    return PrepararEdicao();
}

// Clears the template, copies the first selected node into it and merges the later ones in list
// order. With nothing selected the template stays as Indefinir leaves it.
int CListaPontos::PrepararEdicao() {
    Modelo->Indefinir();
    int selecionados = 0;
    for (CEntidade* e : itens_) {
        auto* no = static_cast<CPonto*>(e);
        if (!no->Selecionado) continue;
        if (selecionados++ == 0)
            no->CopiarPara(Modelo.get());
        else
            no->MesclarEdicao(*Modelo);
    }
    return selecionados;
}

double CListaPontos::CoordenadaRenumeracao(const CEntidade& no, int eixo) {
    return Coordenada(static_cast<const CPonto&>(no), eixo);
}

int CListaPontos::CompararRenumeracao(const CPonto& a, const CPonto& b, const std::int32_t chaves[3]) {
    return CompararPorChaves(a, b, chaves, FolgaRenumeracao, &CListaPontos::CoordenadaRenumeracao);
}

// The lambda only adapts types: RenumerarPorChaves works on CEntidade, CompararRenumeracao on
// CPonto.
void CListaPontos::Renumerar(const S_Renumeracao& r) {
    RenumerarPorChaves(*this, r.Chaves, r.Inicio, r.Passo, &CListaPontos::CoordenadaRenumeracao,
                       [](const CEntidade& a, const CEntidade& b, const std::int32_t k[3]) {
                           return CompararRenumeracao(static_cast<const CPonto&>(a), static_cast<const CPonto&>(b), k);
                       });
}

// Searches by Id, not by Numero, which renumbering rewrites.
CPonto* CListaPontos::BuscarPorId(std::int32_t id) const {
    for (CEntidade* e : itens_)
        if (e->Id == id) return static_cast<CPonto*>(e);
    return nullptr;
}

void CListaPontos::Limpar() {
    LiberarTodas();
}

bool CListaPontos::JuntaPontosDistintos(const std::vector<Coordenadas>& de,
                                        const std::vector<Coordenadas>& para, float tolerancia) {
    // Points are paired by index; the surplus of the longer vector is ignored, and fewer than two
    // pairs cannot join.
    const std::size_t n = std::min(de.size(), para.size());
    if (n < 2) return false;
    // Cells twice the tolerance wide: two images within it are in the same or neighbouring
    // cells on each axis. The cell numbers stay doubles, unclamped, so that images far out
    // (where only equal floats lie within the tolerance) still spread over many cells.
    const double lado = 2.0 * std::max(double(tolerancia), 1e-30);
    using Celula = std::array<double, 3>;
    std::vector<std::pair<Celula, std::size_t>> celulas;
    celulas.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Celula c;
        for (std::size_t k = 0; k < 3; ++k) {
            // An image out of range is the caller's refusal, not a joining.
            if (!std::isfinite(para[i][k])) return false;
            c[k] = std::floor(double(para[i][k]) / lado);
        }
        celulas.emplace_back(c, i);
    }
    // Sorting puts the images of one cell side by side, which the lower_bound below depends on.
    std::sort(celulas.begin(), celulas.end());
    const auto distancia = [](const Coordenadas& a, const Coordenadas& b) {
        const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    for (const auto& [centro, i] : celulas) {
        // The neighbouring cell numbers of each axis; far out, c - 1 and c + 1 are c itself.
        std::array<std::array<double, 3>, 3> vizinhas;
        // Counts the distinct neighbours per axis. At cell number 1e20 subtracting or adding 1
        // changes nothing, so one entry remains; without this the same cell would be searched up
        // to 27 times.
        std::array<int, 3> quantas{};
        for (std::size_t k = 0; k < 3; ++k)
            for (const double c : {centro[k] - 1, centro[k], centro[k] + 1})
                if (std::find(vizinhas[k].begin(), vizinhas[k].begin() + quantas[k], c) ==
                    vizinhas[k].begin() + quantas[k])
                    vizinhas[k][static_cast<std::size_t>(quantas[k]++)] = c;
        for (int a = 0; a < quantas[0]; ++a)
            for (int b = 0; b < quantas[1]; ++b)
                for (int d = 0; d < quantas[2]; ++d) {
                    const Celula alvo{vizinhas[0][static_cast<std::size_t>(a)],
                                      vizinhas[1][static_cast<std::size_t>(b)],
                                      vizinhas[2][static_cast<std::size_t>(d)]};
                    auto j = std::lower_bound(celulas.begin(), celulas.end(), alvo,
                                              [](const auto& e, const Celula& c) { return e.first < c; });
                    for (; j != celulas.end() && j->first == alvo; ++j) {
                        if (j->second <= i) continue; // each pair once
                        // Points already this close before the motion are not a joining. With
                        // tolerance 0.001, x = 0 and x = 0.01 shifted by 1e6 both become 1000000,
                        // since floats there are 0.0625 apart: images 0 apart, originals 0.01, so
                        // the answer is true.
                        if (distancia(para[i], para[j->second]) <= tolerancia &&
                            distancia(de[i], de[j->second]) > tolerancia)
                            return true;
                    }
                }
    }
    return false;
}

// ---- CIndiceNos ----

CIndiceNos::CIndiceNos(CListaPontos& nos, float tolerancia, bool celulas) : nos_(nos), tolerancia_(tolerancia) {
    linear_ = !celulas || !std::isfinite(tolerancia);
    // Within the tolerance two points are at most half a cell apart on each axis, so they
    // are in the same or in neighbouring cells, whatever the rounding of the division.
    if (tolerancia > 0) lado_ = 2.0 * double(tolerancia);
    if (!linear_) celulas_.reserve(static_cast<std::size_t>(nos_.Count()));
    // Indexar may set linear_ and clear the cells at a node that is not finite, hence the test on
    // each turn.
    for (int i = 0; i < nos_.Count() && !linear_; ++i)
        Indexar(i);
}

// Each axis has its own multiplier and mixing step, so that cells with swapped coordinates tend to
// hash apart. The arithmetic is unsigned because it is meant to wrap. A collision costs only time,
// as Chave's equality decides.
std::size_t CIndiceNos::Espalhar::operator()(const Chave& c) const {
    std::uint64_t h = static_cast<std::uint64_t>(c.i) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(c.j) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(c.k) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

namespace {

// The cell of a coordinate. Clamping keeps neighbours neighbours and the cast defined far out;
// it never decreases as the coordinate grows.
std::int64_t Celula(double v, double lado) {
    // Fits in an int64 with room for the centro - 1 and centro + 1 of Buscar.
    constexpr double limite = 1e18;
    // Floor, not truncation: with cells 0.002 wide, -0.0005 falls in cell -1 and 0.0005 in cell 0.
    // Truncation would put both in cell 0 and make it twice as wide.
    return static_cast<std::int64_t>(std::clamp(std::floor(v / lado), -limite, limite));
}

} // namespace

// The division is always by a positive number: lado_ stays 1.0 when the tolerance is not above
// zero.
bool CIndiceNos::ChaveDe(float x, float y, float z, Chave& chave) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
    chave = Chave{Celula(x, lado_), Celula(y, lado_), Celula(z, lado_)};
    return true;
}

void CIndiceNos::Indexar(int posicao) {
    const CPonto* no = nos_.No(posicao);
    Chave chave;
    if (!ChaveDe(no->X, no->Y, no->Z, chave)) {
        // The scan of BuscarNo has its own answers for such a node: leave every lookup to it.
        linear_ = true;
        celulas_.clear();
        return;
    }
    // Positions enter in rising order, from the constructor and then from appends, so the back of
    // each cell is its highest; LiberarUltimo relies on this.
    celulas_[chave].push_back(posicao);
}

CPonto* CIndiceNos::Buscar(float x, float y, float z, float tolerancia) const {
    Chave centro;
    // A tolerance above the index's own could reach past the neighbouring cells, so the list is
    // scanned instead; the negated test sends NaN there too.
    if (linear_ || !(tolerancia <= tolerancia_) || !ChaveDe(x, y, z, centro))
        return nos_.BuscarNo(x, y, z, tolerancia);
    // The same answer as the scan: the first within the tolerance in list order, or the
    // nearest one, the earlier of equals.
    // Only the cells that the box of the tolerance around the point reaches: two on each
    // axis, as a cell is twice the tolerance wide. The box is a hair larger than the
    // tolerance, so that no rounding of the distance leaves a cell out.
    // Never past the point's neighbours, which hold every node within the tolerance too.
    const auto faixa = [&](float v, std::int64_t centro, std::int64_t& de, std::int64_t& ate) {
        // With tolerance 0.5 the cells are 1 wide, and a point at 2.3 reaches from 1.8 to 2.8:
        // cells 1 and 2 are read, cell 3 is not.
        const double alcance = double(tolerancia) * (1.0 + 1e-6) + std::fabs(double(v)) * 1e-14;
        de = std::max(Celula(double(v) - alcance, lado_), centro - 1);
        ate = std::min(Celula(double(v) + alcance, lado_), centro + 1);
    };
    Chave de, ate;
    faixa(x, centro.i, de.i, ate.i);
    faixa(y, centro.j, de.j, ate.j);
    faixa(z, centro.k, de.k, ate.k);
    int melhor = -1;
    double menor = 0;
    for (std::int64_t i = de.i; i <= ate.i; ++i)
        for (std::int64_t j = de.j; j <= ate.j; ++j)
            for (std::int64_t k = de.k; k <= ate.k; ++k) {
                const auto celula = celulas_.find({i, j, k});
                if (celula == celulas_.end()) continue;
                for (const int posicao : celula->second) {
                    const double d = DistanciaPonto(*nos_.No(posicao), x, y, z);
                    if (!(d <= tolerancia)) continue;
                    // Cells are not visited in list order, so positions are compared explicitly.
                    // If position 7 is found at distance 0.2 and then position 3 at 0.2, position
                    // 3 wins; in first-occurrence mode it would win even at 0.4.
                    const bool antes = melhor < 0 || posicao < melhor;
                    if (nos_.PrimeiraOcorrencia ? antes : (melhor < 0 || d < menor || (d == menor && antes))) {
                        melhor = posicao;
                        menor = d;
                    }
                }
            }
    return melhor < 0 ? nullptr : nos_.No(melhor);
}

CPonto* CIndiceNos::BuscarOuAdicionar(float x, float y, float z, float tolerancia, bool* adicionado) {
    if (adicionado) *adicionado = false;
    if (CPonto* existente = Buscar(x, y, z, tolerancia)) return existente;
    // As CListaPontos::Adicionar numbers the list: once, then each new node at its place.
    if (!numerada_) nos_.Renumerar();
    numerada_ = true;
    auto* no = new CPonto(x, y, z);
    // Add's answer serves both as the node's number and as the position to index, which keeps the
    // numbering current without another pass over the list.
    no->Numero = nos_.Add(no);
    // A point that is not finite finds no match and is added as well; Indexar then turns the index
    // linear for good.
    if (!linear_) Indexar(no->Numero);
    if (adicionado) *adicionado = true;
    return no;
}

void CIndiceNos::LiberarUltimo() {
    const int ultimo = nos_.Count() - 1;
    if (ultimo < 0) return;
    const CPonto* no = nos_.No(ultimo);
    Chave chave;
    // The cell is worked out from the node's coordinates, so this must come before the node is
    // freed. A position left behind would make Buscar read a node no longer in the list.
    if (!linear_ && ChaveDe(no->X, no->Y, no->Z, chave)) {
        auto celula = celulas_.find(chave);
        if (celula != celulas_.end() && !celula->second.empty() && celula->second.back() == ultimo)
            celula->second.pop_back();
    }
    nos_.Liberar(ultimo);
}
