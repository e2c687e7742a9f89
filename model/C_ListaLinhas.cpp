/*
 * Keeps the model's bars linked to nodes and layers that other lists own, and handles their
 * creation, removal, screen selection, naming and order. Loading turns file numbers into pointers,
 * and larger removals end in RemoverNosSoltos, which frees unused nodes and renumbers. Finding the
 * bar between two nodes is a scan of the list, or in a batch a lookup in pares_, which has to
 * answer exactly as the scan would and is emptied whenever that is in doubt. Window, region and
 * fence picks toggle Selecionado and then rebuild ModeloEdicao from the selected bars.
 */
#include "C_ListaLinhas.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "C_Eixo.h"
#include "C_Math.h"
#include "C_BlocoEntidades.h"
#include "C_NativeIO.h"
#include "RenumeracaoPorChaves.h"
#include "Numeros.h"
#include "Texto.h"
#include "U_unidades.h"

namespace {

constexpr std::int32_t VersaoListaLinhas = 1;
constexpr std::int32_t TipoDiafragmaRigido = 10;
// Keys closer than this count as equal when renumbering.
constexpr double FolgaRenumeracao = 0.001;
// Default material, in fixed units converted when a bar is created.
constexpr double ModuloElasticidadePadraoKgfCm2 = 2000000.0;
constexpr float CoeficienteDilatacaoPadrao = 0.000012f;
constexpr float PoissonPadrao = 0.3f;
// Longest prefix of a bar name given by NomearBarras.
constexpr std::size_t TamanhoPrefixoNome = 4;

// Twice the midpoint on one axis: ends at x = 2 and x = 6 give 8. Because it is a sum, a gap of
// 0.001 between two keys means midpoints 0.0005 apart. A missing node counts as 0, and an axis
// other than 0 or 1 is read as z.
double SomaCoordenadas(const CLinha& barra, int eixo) {
    auto c = [eixo](const CPonto* no) -> double {
        if (!no) return 0.0;
        return eixo == 0 ? no->X : eixo == 1 ? no->Y : no->Z;
    };
    return c(barra.NoInicial) + c(barra.NoFinal);
}

// The comparisons are strict, so a point lying on an edge is outside.
bool Dentro(double x, double y, int x1, int y1, int x2, int y2) {
    // x1 < x2 are the x edges, y1 > y2 the larger and the smaller y.
    return x > x1 && x < x2 && y > y2 && y < y1;
}

// The intersection point is computed but dropped; callers need just the yes or no.
bool Cruza(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    double x = 0, y = 0;
    return IntersecaoSegmentos2D(x, y, ax, ay, bx, by, cx, cy, dx, dy);
}

} // namespace

std::string SepararNumeroFinal(std::string_view texto, long& numero) {
    numero = 0;
    // The cut is at the first digit, not at the last run of digits: "V12" gives "V" and 12, while
    // "V1A2" gives "V" and 0 because "1A2" is not a plain number.
    const auto primeiroDigito = texto.find_first_of("0123456789");
    if (primeiroDigito == std::string_view::npos) return std::string(texto);
    const std::string resto(texto.substr(primeiroDigito));
    if (std::all_of(resto.begin(), resto.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // strtol sets errno on overflow but does not clear it on success, so it is cleared first;
        // a number too large for long leaves `numero` at 0.
        errno = 0;
        const long valor = std::strtol(resto.c_str(), nullptr, 10);
        if (errno == 0) numero = valor;
    }
    return std::string(texto.substr(0, primeiroDigito));
}

// The edit template exists from construction on, so the selection methods dereference it without a
// check.
CListaLinhas::CListaLinhas() : ModeloEdicao(std::make_unique<CLinha>()) {}

CListaLinhas::~CListaLinhas() = default;

// ---------------------------------------------------------------------------------------
// Storage

int CListaLinhas::Salvar(CNativeOut& saida) {
    saida.IniciarBloco("Linhas");
    saida.EscreverInt(VersaoListaLinhas);
    // The count goes before the bars because Carregar sizes its storage and its loop from it.
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaLinhas::Carregar(CNativeIn& entrada) {
    erroLeitura_.clear();
    if (!entrada.LerInicioBloco("Linhas")) return false;
    std::int32_t versao = 0, n = 0;
    entrada.LerInt(versao);
    if (!entrada.LerInt(n)) return false;

    // Bars already in the list stay in front. The nodes and layers of the same stream must have
    // been read before this point, since their PrimeiroLido turns file numbers into positions:
    // with 10 nodes present beforehand, file node 3 is position 13.
    const int primeira = Count();
    primeiroLido_ = primeira;
    // Node and layer numbers of the file count from the first node and layer read with it.
    const int baseNos = Pontos ? Pontos->PrimeiroLido() : 0;
    const int baseLayers = Layers ? Layers->PrimeiroLido() : 0;
    // Files from format 33 on carry each bar's identity.
    const bool gerarId = entrada.VersaoArquivo <= 32;
    bool lidas = true;
    // The storage size depends on the bytes left as well as on the count, so a count read from the
    // file does not decide it alone.
    const std::size_t cabem = CBlocoEntidades::QueCabem(n, entrada.BytesRestantes());
    CBlocoEntidades bloco(sizeof(CLinha), cabem), registros(sizeof(S_DadosDimensionamento), cabem);
    for (std::int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CLinha> barra(bloco.Construir<CLinha>(gerarId));
        // The replacement record is built from the one the bar already holds; reset releases the
        // old one only after that.
        barra->Dimensionamento.reset(registros.Construir<S_DadosDimensionamento>(*barra->Dimensionamento));
        // Runs before the bar's own Carregar, so that what is read from the file takes precedence
        // over the defaults.
        AplicarMaterialPadrao(*barra);
        if (!barra->Carregar(entrada)) {
            lidas = false;
            break;
        }
        // AplicarMaterialPadrao may have put the bar on the first layer, so the pointer is cleared
        // and worked out again from the number read. A number without a layer falls back to
        // position 0: with baseLayers 2 and 5 layers, number 3 would be position 5, which is
        // outside.
        barra->Layer = nullptr;
        if (Layers && Layers->Count() > 0) {
            const int numero = barra->NumeroLayer;
            const bool valido = numero >= 0 && baseLayers + numero < Layers->Count();
            barra->Layer = Layers->Layer(valido ? baseLayers + numero : 0);
        }
        Add(barra.release());
    }
    // The bars read before a failure stay, so they must be linked too.
    const bool ligadas = ReligarNos(primeira, baseNos);
    if (!lidas) return false;
    return entrada.LerFimBloco() && ligadas;
}

bool CListaLinhas::ReligarNos(int primeira, int base) {
    // Resolves both end numbers of each bar before touching its links, so a bar gets both nodes or
    // is dropped. Numbers below zero and a missing node list count as a missing node.
    primeira = std::max(primeira, 0);
    bool ok = true;
    for (int i = primeira; i < Count(); ++i) {
        CLinha* b = Barra(i);
        auto no = [&](std::int32_t numero) -> CPonto* {
            if (!Pontos || numero < 0) return nullptr;
            return Pontos->No(base + numero);
        };
        CPonto* a = no(b->NumeroNoInicial);
        CPonto* f = no(b->NumeroNoFinal);
        if (a && f) {
            b->DefinirNos(a, f);
            continue;
        }
        // A bar without its nodes would be a hole in the model: it is dropped and the read
        // fails, so the caller can restore what was there.
        if (ok) {
            // Only the first dropped bar is reported, by its initial node if that is missing,
            // otherwise by its final one. Both numbers are shown from 1: with `primeira` 10,
            // position 12 is bar 3, and node number 4 is shown as 5.
            const std::int32_t falta = a ? b->NumeroNoFinal : b->NumeroNoInicial;
            erroLeitura_ = plat::FormatarC("A barra %d refere-se ao nó %d, que não existe.", i - primeira + 1,
                                           falta + 1);
            Mensagem(erroLeitura_);
        }
        ok = false;
        delete b;
        // The slot is emptied rather than removed, so that `i` keeps matching the bar's place in
        // the file while the loop runs.
        itens_[i] = nullptr;
    }
    // The holes must be closed first, because RemoverNosSoltos dereferences every entry.
    Pack();
    RemoverNosSoltos();
    return ok;
}

void CListaLinhas::Limpar() {
    LiberarTodas();
    primeiroLido_ = 0;
}

// ---------------------------------------------------------------------------------------
// Creation and removal

CLayer* CListaLinhas::PrimeiroLayer() const {
    return Layers ? Layers->Layer(0) : nullptr;
}

void CListaLinhas::Mensagem(const std::string& texto) const {
    // Executar is given a writable pointer, which the const text cannot supply, so a copy is
    // passed.
    std::string buffer = texto;
    Operacao.Executar(0, OP_MENSAGEM, buffer.data());
}

void CListaLinhas::AplicarMaterialPadrao(CLinha& barra) const {
    // The current units are the starting values before the host is asked. The modulus is converted
    // from kgf/cm2 to force over length squared, with the "2" appended to the length unit: in kgf
    // and cm it stays 2 000 000, and the shear modulus becomes 2 000 000 / 2.6, about 769 231.
    // Rounding to float waits until the results are stored.
    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(Operacao, comprimento, forca);
    const long double e = ConverterUnidades("kgf", "cm2", UnidadeParaTexto(static_cast<std::int16_t>(forca)),
                                            UnidadeParaTexto(static_cast<std::int16_t>(comprimento)) + "2",
                                            ModuloElasticidadePadraoKgfCm2);
    barra.ModuloElasticidade = static_cast<float>(e);
    barra.CoeficienteDilatacao = CoeficienteDilatacaoPadrao;
    barra.Poisson = PoissonPadrao;
    barra.ModuloCisalhamento = static_cast<float>(e / (2.0L * (1.0L + 0.3L)));
    if (Layers) barra.Layer = PrimeiroLayer();
}

// Nothing is indexed yet: the first BarraEntre of the batch builds the pair index, and the first
// addition does the one renumbering.
void CListaLinhas::IniciarLote() {
    emLote_ = true;
    loteNumerado_ = false;
    paresValidos_ = false;
    pares_.clear();
}

// No renumbering is needed here, since the batch gave its new bars their positions as numbers.
void CListaLinhas::FinalizarLote() {
    emLote_ = false;
    paresValidos_ = false;
    pares_.clear();
}

// Runs are counted, so they may nest. The end of an inner run closes the open batch too, but the
// ban set by Vedar is lifted only when the count is back at 0.
void CLoteExterno::FinalizarExecucao() {
    Fechar();
    if (execucoes_ > 0 && --execucoes_ == 0) vedado_ = false;
}

void CLoteExterno::AntesDeAdicionar() {
    // A lone addition between operations that end the batch costs less unbatched than the
    // index would.
    constexpr int AdicoesAntesDoLote = 8;
    // The counter advances only inside a run, without a ban and with no batch open. Seven
    // additions in a row go unbatched; the eighth call opens the batch before its own addition is
    // made.
    if (execucoes_ == 0 || vedado_ || lote_) return;
    if (++emSequencia_ < AdicoesAntesDoLote) return;
    lote_.emplace(nos_, barras_);
}

void CLoteExterno::Fechar() {
    // Destroying the CLoteGeometria ends the batch on both lists; the count then starts again from
    // zero.
    lote_.reset();
    emSequencia_ = 0;
}

void CLoteExterno::Vedar() {
    vedado_ = true;
    Fechar();
}

int CListaLinhas::AdicionarBarra(int barra, int no1, int no2) {
    if (!Pontos) return -1;
    CPonto* a = Pontos->No(no1);
    CPonto* b = Pontos->No(no2);
    if (!a || !b) return -1;
    // Two points within the node tolerance are one node: as with a line drawn there, no bar.
    if (a == b) return -1;
    // The key is taken in address order, so the direction in which the caller names the nodes does
    // not matter.
    const ParNos par = ParDeNos(a, b);
    CLinha* alvo = nullptr;
    if (barra == -1) {
        // In a batch this call also makes the pair index valid, which the emplace further down
        // relies on.
        alvo = BarraEntre(a, b);
        if (!alvo) {
            // Numbered as the list is renumbered after each bar: by place.
            if (emLote_ && !loteNumerado_) Renumerar();
            alvo = new CLinha(a, b);
            AplicarMaterialPadrao(*alvo);
            // Add answers the position, so the new bar's number is its place without a pass over
            // the list.
            alvo->Numero = Add(alvo);
            if (emLote_) pares_.emplace(par, alvo);
        }
    } else {
        alvo = Barra(barra);
        if (!alvo) return -1;
        alvo->DefinirNos(a, b);
        // The bar leaves its pair, which may belong to a later bar now.
        paresValidos_ = false;
        pares_.clear();
    }
    if (Layers) alvo->Layer = PrimeiroLayer();
    // Outside a batch every successful call renumbers. In a batch the first one does, and later
    // ones rely on the positions given by Add.
    if (!emLote_ || !loteNumerado_) Renumerar();
    loteNumerado_ = emLote_;
    return alvo->Numero;
}

CLinha* CListaLinhas::BarraEntre(const CPonto* a, const CPonto* b) {
    if (!emLote_) {
        // Bars are compared by node address, not by number, so the scan works with outdated
        // numbers.
        for (CEntidade* e : itens_) {
            auto* l = static_cast<CLinha*>(e);
            if ((l->NoInicial == a && l->NoFinal == b) || (l->NoInicial == b && l->NoFinal == a)) return l;
        }
        return nullptr;
    }
    // Wherever paresValidos_ is set to false, pares_ is emptied as well, so the rebuild starts
    // from an empty map.
    if (!paresValidos_) {
        paresRepetidos_ = false;
        for (CEntidade* e : itens_) {
            auto* l = static_cast<CLinha*>(e);
            // emplace keeps the entry already there. Filling in list order therefore leaves the
            // first bar of each pair in the map, the same bar the scan would return.
            if (!pares_.emplace(ParDeNos(l->NoInicial, l->NoFinal), l).second) paresRepetidos_ = true;
        }
        paresValidos_ = true;
    }
    const auto achado = pares_.find(ParDeNos(a, b));
    return achado == pares_.end() ? nullptr : achado->second;
}

void CListaLinhas::ReconectarBarra(CLinha& barra, CPonto* noInicial, CPonto* noFinal) {
    // Without a valid index there is nothing to keep in step; a later BarraEntre in the batch will
    // see the new nodes when it builds one.
    if (!emLote_ || !paresValidos_) {
        barra.DefinirNos(noInicial, noFinal);
        return;
    }
    const auto esquecer = [this] {
        paresValidos_ = false;
        pares_.clear();
    };
    // Looked up before DefinirNos, while the bar still has its old nodes. If the pair is held by
    // another bar, that entry stays as it is.
    const auto antigo = pares_.find(ParDeNos(barra.NoInicial, barra.NoFinal));
    if (antigo != pares_.end() && antigo->second == &barra) {
        // Another bar on the same nodes would hold the pair now: only a rebuild knows which.
        if (paresRepetidos_)
            esquecer();
        else
            pares_.erase(antigo);
    }
    barra.DefinirNos(noInicial, noFinal);
    if (!paresValidos_) return;
    // A free pair is simply taken. On a taken one the lower Numero wins: bar 3 moved onto the pair
    // of bar 7 replaces it in the index, bar 9 does not.
    const auto [par, novo] = pares_.emplace(ParDeNos(noInicial, noFinal), &barra);
    if (novo) return;
    paresRepetidos_ = true;
    // The pair belongs to the first of its bars in list order, which the batch numbers by place.
    if (!loteNumerado_)
        esquecer();
    else if (barra.Numero < par->second->Numero)
        par->second = &barra;
}

int CListaLinhas::AdicionarBarraCoordenadas(float x1, float y1, float z1, float x2, float y2, float z2) {
    if (!Pontos) return -1;
    // The -1 asks for a node by place rather than for a given one to be changed. Ends closer
    // together than the tolerance can come back as one node, and AdicionarBarraNos then refuses
    // the bar.
    const int n1 = Pontos->DefinirOuAdicionarNo(-1, x1, y1, z1, ToleranciaNos);
    const int n2 = Pontos->DefinirOuAdicionarNo(-1, x2, y2, z2, ToleranciaNos);
    CPonto* a = Pontos->No(n1);
    CPonto* b = Pontos->No(n2);
    if (!a || !b) return -1;
    return AdicionarBarraNos(a, b);
}

// Unlike AdicionarBarra, this does not look for a bar already joining the nodes, so a second one
// can result. Count() before Add is the place the new bar takes, which keeps numbering by place
// without a pass.
int CListaLinhas::AdicionarBarraNos(CPonto* a, CPonto* b) {
    if (!a || !b || a == b) return -1;
    auto* barra = new CLinha(a, b);
    AplicarMaterialPadrao(*barra);
    barra->Numero = Count();
    return Add(barra);
}

int CListaLinhas::Excluir(int posicao) {
    // The bar's nodes are left in place even if nothing else uses them; the caller runs the
    // loose-node pass when its removals are done.
    return Liberar(posicao) ? 1 : 0;
}

void CListaLinhas::ExcluirSelecionados() {
    bool excluiu = false;
    // Runs backwards, because each removal shifts the bars behind it. The node pass follows once,
    // and only if something was removed.
    for (int i = Count() - 1; i >= 0; --i) {
        if (Barra(i)->Selecionado) excluiu |= Excluir(i) == 1;
    }
    if (excluiu) RemoverNosSoltos();
}

void CListaLinhas::RemoverNosSoltos() {
    if (!Pontos) return;
    // The nodes' Aux serves as the in-use mark, so whatever a caller kept there is lost.
    // LiberarNosSoltos is the choice when those marks must survive.
    for (CEntidade* e : Pontos->Itens())
        e->Aux = 0;
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial) b->NoInicial->Aux = 1;
        if (b->NoFinal) b->NoFinal->Aux = 1;
    }
    if (!ManterNosSoltos) Pontos->LiberarSe([](CEntidade* no) { return no->Aux == 0; });
    // The layer marks are cleared and rebuilt from the surviving bars and the axes, so a layer
    // whose last bar went loses its protection here.
    if (Layers) {
        for (CEntidade* e : Layers->Itens())
            static_cast<CLayer*>(e)->Protegido = false;
        for (CEntidade* e : itens_) {
            auto* b = static_cast<CLinha*>(e);
            if (b->Layer) b->Layer->Protegido = true;
        }
        // A layer that holds an axis is in use too, whichever pass asks.
        if (Eixos) Eixos->MarcarLayersEmUso();
    }
    // Freed entries leave gaps in the numbers, and saving writes nodes by number, so both lists
    // are numbered again.
    Renumerar();
    Pontos->Renumerar();
}

int CListaLinhas::LiberarNosSoltos() {
    if (!Pontos) return 0;
    // Marked by place, not in Aux: the nodes that stay keep their marks.
    Pontos->Renumerar();
    // After the renumbering a node's number is its index in this table. The range test below keeps
    // a number that does not fit the list from writing outside it.
    std::vector<char> usado(static_cast<std::size_t>(Pontos->Count()), 0);
    for (CEntidade* e : itens_) {
        const auto* b = static_cast<CLinha*>(e);
        for (const CPonto* no : {b->NoInicial, b->NoFinal})
            if (no && no->Numero >= 0 && no->Numero < Pontos->Count())
                usado[static_cast<std::size_t>(no->Numero)] = 1;
    }
    // The test reads the numbers given before the removal started, so renumbering has to wait
    // until LiberarSe has finished.
    const int livres =
        Pontos->LiberarSe([&usado](CEntidade* no) { return !usado[static_cast<std::size_t>(no->Numero)]; });
    if (livres) Pontos->Renumerar();
    return livres;
}

int CListaLinhas::RemoverDuplicadas() {
    std::set<std::pair<const CPonto*, const CPonto*>> pares;
    LiberarSe([&pares](CEntidade* e) {
        const auto* b = static_cast<CLinha*>(e);
        const CPonto* a = b->NoInicial;
        const CPonto* f = b->NoFinal;
        // Ordering the two ends makes A-B and B-A the same key; std::less gives a defined order
        // for unrelated pointers, which plain < does not.
        if (std::less<const CPonto*>()(f, a)) std::swap(a, f);
        // The first bar of a pair is inserted and stays; later ones fail to insert and are freed.
        // No node comes loose, as the survivor uses the same two. The numbers are not renewed
        // here.
        return !pares.insert({a, f}).second;
    });
    return Count();
}

void CListaLinhas::SelecionarNosLivres() {
    if (!Pontos) return;
    // Selects every node first and then deselects the bar ends, so earlier node selections are
    // lost.
    for (CEntidade* e : Pontos->Itens())
        e->Selecionado = true;
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (b->NoInicial) b->NoInicial->Selecionado = false;
        if (b->NoFinal) b->NoFinal->Selecionado = false;
    }
}

void CListaLinhas::MoverDiafragmasParaFim() {
    // Types 1, 10, 3, 10 become 1, 3, 10, 10. Positions change but Numero does not, so code that
    // needs numbers by place must renumber afterwards.
    std::stable_partition(itens_.begin(), itens_.end(), [](const CEntidade* e) {
        return static_cast<const CLinha*>(e)->Tipo != TipoDiafragmaRigido;
    });
}

void CListaLinhas::OcultarSelecionadas() {
    // Hidden bars stay selected, so commands that look only at Selecionado still act on them.
    for (CEntidade* e : itens_)
        if (e->Selecionado) e->Visivel = false;
}

void CListaLinhas::DefinirLayerSelecionadas(int posicaoLayer) {
    CLayer* layer = Layers ? Layers->Layer(posicaoLayer) : nullptr;
    // A position without a layer changes no bar, yet the pass below still runs and refreshes the
    // layer marks.
    if (layer) {
        for (CEntidade* e : itens_)
            if (e->Selecionado) static_cast<CLinha*>(e)->Layer = layer;
    }
    RemoverNosSoltos();
}

// ---------------------------------------------------------------------------------------
// Queries

int CListaLinhas::BuscarPorNos(int a, int b) const {
    for (CEntidade* e : itens_) {
        const auto* l = static_cast<const CLinha*>(e);
        if (!l->NoInicial || !l->NoFinal) continue;
        // Compares stored numbers, so the nodes must have been renumbered since the last change.
        // The answer is likewise the stored Numero, which is a position only while the list is
        // numbered by place.
        const int i = l->NoInicial->Numero, f = l->NoFinal->Numero;
        if ((i == a && f == b) || (i == b && f == a)) return l->Numero;
    }
    return -1;
}

std::int32_t CListaLinhas::EnumeradorBarras(void* lista, std::int32_t indice, std::int32_t* noInicial,
                                            std::int32_t* noFinal) {
    // Exceptions are turned into -1 so that none crosses the callback boundary. With a negative
    // index the two output pointers are not written; with an index past the end both receive -1.
    try {
        int a = -1, b = -1;
        const int r = static_cast<const CListaLinhas*>(lista)->EnumerarBarras(indice, a, b);
        if (indice >= 0) *noInicial = a, *noFinal = b;
        return r;
    } catch (...) {
        return -1;
    }
}

int CListaLinhas::EnumerarBarras(int indice, int& noInicial, int& noFinal) const {
    // The numbers given out are the nodes' places. Renumbering the whole node list for every
    // bar made an export of the model quadratic: it is renumbered with the count, and again
    // only when one of this bar's nodes is not at the place its number says.
    const auto noLugar = [this](const CPonto* no) { return !no || Pontos->Item(no->Numero) == no; };
    if (Pontos && indice == -1) Pontos->Renumerar();
    if (indice == -1) return Count();
    const CLinha* b = Barra(indice);
    if (!b) return -1;
    // A node whose number is 7 while it sits at place 5 triggers the renumbering. A missing node
    // counts as in place and is given out as -1.
    if (Pontos && !(noLugar(b->NoInicial) && noLugar(b->NoFinal))) Pontos->Renumerar();
    noInicial = b->NoInicial ? b->NoInicial->Numero : -1;
    noFinal = b->NoFinal ? b->NoFinal->Numero : -1;
    return Count();
}

CLinha* CListaLinhas::BuscarPorId(std::int32_t id) const {
    for (CEntidade* e : itens_)
        if (e->Id == id) return static_cast<CLinha*>(e);
    return nullptr;
}

bool CListaLinhas::BarraVisivel(const CLinha& barra) {
    // A bar without a layer depends on its own flag alone.
    return barra.Visivel && (!barra.Layer || barra.Layer->Visivel);
}

bool CListaLinhas::ApenasArticuladas() const {
    return std::all_of(itens_.begin(), itens_.end(), [](const CEntidade* e) {
        const int tipo = static_cast<const CLinha*>(e)->Tipo;
        return tipo == 3 || tipo == 9 || tipo == TipoDiafragmaRigido;
    });
}

// ---------------------------------------------------------------------------------------
// Selection

bool CListaLinhas::Considerada(const CLinha& barra) const {
    // The node test also protects the selection methods, which read both end nodes without
    // checking them again.
    return barra.NoInicial && barra.NoFinal && BarraVisivel(barra) &&
           (!barra.Layer || barra.Layer->Habilitado);
}

int CListaLinhas::SelecionarPorJanela(int limite, int tamanho, int x1, int y1, int x2, int y2) {
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    // Turns a click into a square around it. At (100, 80) with size 5 the corners become (105, 85)
    // and (95, 75); x2 and y2 must be set before x1 and y1 move. Since x2 is then the smaller, the
    // click counts as a crossing pick.
    if (std::sqrt(dx * dx + dy * dy) < tamanho) {
        x2 = x1 - tamanho;
        y2 = y1 - tamanho;
        x1 += tamanho;
        y1 += tamanho;
    }
    bool cruzando = false;
    if (x2 < x1) {
        std::swap(x1, x2);
        cruzando = true;
    }
    // Dentro expects y1 to be the larger y, whichever way the rectangle was drawn.
    if (y2 > y1) std::swap(y1, y2);
    ModeloEdicao->Inicializar();

    int ultima = -1;
    for (int i = 0; i < Count(); ++i) {
        CLinha* b = Barra(i);
        if (!Considerada(*b)) continue;
        const double ax = b->NoInicial->TelaX, ay = b->NoInicial->TelaY;
        const double bx = b->NoFinal->TelaX, by = b->NoFinal->TelaY;
        // Both ends inside is enough in either mode. A crossing pick also takes a bar that meets
        // one of the four edges, which covers bars passing through with both ends outside.
        bool atingida = Dentro(ax, ay, x1, y1, x2, y2) && Dentro(bx, by, x1, y1, x2, y2);
        if (!atingida && cruzando) {
            atingida = Cruza(ax, ay, bx, by, x1, y1, x2, y1) || Cruza(ax, ay, bx, by, x1, y1, x1, y2) ||
                       Cruza(ax, ay, bx, by, x1, y2, x2, y2) || Cruza(ax, ay, bx, by, x2, y2, x2, y1);
        }
        if (!atingida) continue;
        b->Selecionado = !b->Selecionado;
        ultima = i;
        if (limite > 0) break;
    }
    PrepararEdicao();
    return ultima;
}

int CListaLinhas::SelecionarPorRegiao(const CRegiaoTela& regiao) {
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (!Considerada(*b)) continue;
        // The region is asked in whole pixels, so the fractions of the screen positions are cut
        // off.
        if (regiao.Contem(static_cast<int>(b->NoInicial->TelaX), static_cast<int>(b->NoInicial->TelaY)) &&
            regiao.Contem(static_cast<int>(b->NoFinal->TelaX), static_cast<int>(b->NoFinal->TelaY)))
            b->Selecionado = !b->Selecionado;
    }
    return PrepararEdicao();
}

int CListaLinhas::SelecionarPorCerca(std::span<const PontoTela> pontos) {
    if (pontos.size() < 2) return ContarSelecionados();
    // Aux is 1 until the fence has crossed the bar. Without it, a bar crossed by two segments
    // would be toggled twice and end as it began.
    for (CEntidade* e : itens_)
        e->Aux = 1;
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (!Considerada(*b)) continue;
        const double ax = b->NoInicial->TelaX, ay = b->NoInicial->TelaY;
        const double bx = b->NoFinal->TelaX, by = b->NoFinal->TelaY;
        // Three points make two segments; the fence is not closed back to its first point.
        for (std::size_t k = 0; k + 1 < pontos.size() && b->Aux == 1; ++k) {
            if (Cruza(ax, ay, bx, by, pontos[k].X, pontos[k].Y, pontos[k + 1].X, pontos[k + 1].Y)) {
                b->Selecionado = !b->Selecionado;
                b->Aux = 0;
            }
        }
    }
    return PrepararEdicao();
}

// Does not run PrepararEdicao, so ModeloEdicao does not reflect the new selection until someone
// calls it.
void CListaLinhas::SelecionarPorPlano(const S_Plano& plano, double distancia) {
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (!Considerada(*b)) continue;
        const CPonto& a = *b->NoInicial;
        const CPonto& f = *b->NoFinal;
        if (DistanciaPontoPlano(plano, a.X, a.Y, a.Z) <= distancia &&
            DistanciaPontoPlano(plano, f.X, f.Y, f.Z) <= distancia)
            b->Selecionado = !b->Selecionado;
    }
}

int CListaLinhas::PrepararEdicao() {
    ModeloEdicao->Indefinir();
    int selecionadas = 0;
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        if (!b->Selecionado) continue;
        // The first selected bar fills the template whole, design data included, and the following
        // ones are merged into it. With nothing selected the template stays as Indefinir left it.
        if (selecionadas++ == 0) {
            b->CopiarPara(ModeloEdicao.get());
            b->CopiarDimensionamentoPara(*ModeloEdicao);
        } else {
            b->MesclarEdicao(*ModeloEdicao);
        }
    }
    return selecionadas;
}

// ---------------------------------------------------------------------------------------
// Naming and numbering

int CListaLinhas::NomearBarras(std::string_view texto) {
    Renumerar();
    long numero = 0;
    if (texto == "PLANILHA") {
        // Counts separately per prefix in list order: V7, V2, P1 become V1, V2, P1. Names are put
        // in capitals before the prefix is cut, so v3 and V3 share a counter.
        std::map<std::string, long> contadores;
        std::vector<std::string> prefixos;
        prefixos.reserve(itens_.size());
        for (CEntidade* e : itens_) {
            prefixos.push_back(
                SepararNumeroFinal(plat::MaiusculasAnsi(static_cast<CLinha*>(e)->Nome), numero));
            contadores.emplace(prefixos.back(), 0);
        }
        for (std::size_t i = 0; i < itens_.size(); ++i) {
            const long n = ++contadores[prefixos[i]];
            static_cast<CLinha*>(itens_[i])->DefinirNome(prefixos[i] + std::to_string(n));
        }
        return 0;
    }

    while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t'))
        texto.remove_prefix(1);
    // The number typed after the prefix is split off but not used: "V5" starts at V1. The prefix
    // is then limited to four bytes, so "PILAR3" names bars PILA1, PILA2 and so on.
    std::string prefixo = SepararNumeroFinal(plat::MaiusculasAnsi(texto), numero);
    if (prefixo.size() > TamanhoPrefixoNome) prefixo.resize(TamanhoPrefixoNome);
    long contador = 1;
    for (CEntidade* e : itens_) {
        auto* b = static_cast<CLinha*>(e);
        // Text without a prefix, such as a bare number, clears the names of the selected bars;
        // they are still counted in the answer.
        if (prefixo.empty()) {
            if (!b->Selecionado) continue;
            b->DefinirNome("");
            ++contador;
            continue;
        }
        const std::string_view nome(b->Nome);
        // Compares the start of the name without regard to case, so prefix V also takes in a bar
        // named VX3. With bars V3, a selected P1, and V9, the names become V1, V2, V3 and the
        // answer is 4.
        const bool comPrefixo =
            nome.size() >= prefixo.size() && plat::IguaisSemCaixa(nome.substr(0, prefixo.size()), prefixo);
        if (!b->Selecionado && !comPrefixo) continue;
        b->DefinirNome(plat::FormatarC("%s%ld", prefixo.c_str(), contador));
        ++contador;
    }
    return static_cast<int>(contador);
}

double CListaLinhas::CoordenadaRenumeracao(const CEntidade& barra, int eixo) {
    return SomaCoordenadas(static_cast<const CLinha&>(barra), eixo);
}

int CListaLinhas::CompararRenumeracao(const CLinha& a, const CLinha& b, const std::int32_t chaves[3]) {
    return CompararPorChaves(a, b, chaves, FolgaRenumeracao, &CListaLinhas::CoordenadaRenumeracao);
}

void CListaLinhas::Renumerar(std::int32_t chave1, std::int32_t chave2, std::int32_t chave3, int primeira,
                             int passo) {
    // The shared routine works on plain CEntidade, so the key and comparison functions cast back
    // to CLinha; this holds because the list contains only bars.
    const std::int32_t chaves[3] = {chave1, chave2, chave3};
    RenumerarPorChaves(*this, chaves, primeira, passo, &CListaLinhas::CoordenadaRenumeracao,
                       [](const CEntidade& a, const CEntidade& b, const std::int32_t k[3]) {
                           return CompararRenumeracao(static_cast<const CLinha&>(a), static_cast<const CLinha&>(b), k);
                       });
}
