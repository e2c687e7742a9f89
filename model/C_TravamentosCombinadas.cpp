// Combined members and composite beams: creation, checks, lookup and deletion.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "C_Math.h"
#include "C_Modelo.h"
#include "C_Travamentos.h"
#include "Texto.h"
#include "Ui.h"

namespace {

// Groups the selected bars into combined members or composite beams, and keeps both kinds of group
// consistent with the model. Membership is stored twice: as an id on each bar, and as an entry in
// the geometry's lists, a plain id for a combined member and an owned record for a composite beam.
// Creation gathers the selection, refuses unsuitable bars, checks the geometry, takes the lowest
// free id, then marks the bars and registers the group. The geometric checks use the nodes' Aux as
// a scratch counter, so earlier values there are lost. The verification methods bring ids and
// lists back into agreement.
std::vector<CLinha*> Selecionadas(const CListaLinhas& barras) {
    std::vector<CLinha*> lista;
    for (CEntidade* e : barras)
        if (e->Selecionado) lista.push_back(static_cast<CLinha*>(e));
    return lista;
}

// A null answer means the type is accepted, so callers use the result both as the test and as the
// text for the message.
const char* NomeTipoRecusado(int tipo) {
    switch (tipo) {
    case 3:
        return "Treliça Espacial";
    case 9:
        return "Cabo";
    case 7:
        return "Elemento de Concreto";
    default:
        return nullptr;
    }
}

// The first selected bar that breaks a rule names it; the rules run in this order per bar.
bool SelecaoAceita(const std::vector<CLinha*>& barras, const char* prefixoTipo, const char* textoCombinada,
                   const char* textoVigaMista) {
    // An empty selection passes this loop without a message; VerificarAlinhamento refuses it
    // afterwards.
    for (const CLinha* b : barras) {
        const char* recusa = nullptr;
        std::string texto;
        if (const char* tipo = NomeTipoRecusado(b->Tipo))
            texto = std::string(prefixoTipo) + tipo + "!";
        else if (b->IdCombinada >= 0)
            recusa = textoCombinada;
        else if (b->IdVigaMista >= 0)
            recusa = textoVigaMista;
        if (recusa) texto = recusa;
        if (!texto.empty()) {
            plat::Ui().MostrarMensagem(texto);
            return false;
        }
    }
    return true;
}

// The number of the list's bars ending at each node, in the nodes' Aux.
void ContarPontas(const ListaBarras& barras) {
    // Zeroing needs its own pass: neighbouring bars share nodes, and resetting while counting
    // would erase what an earlier bar had added.
    for (const CLinha* b : barras)
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            if (no) no->Aux = 0;
    // For two bars A-B and B-C this leaves A = 1, B = 2 and C = 1, so a count of 1 marks a free
    // end.
    for (const CLinha* b : barras)
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            if (no) ++no->Aux;
}

} // namespace

// ---- Combined members -----------------------------------------------------------------------

bool CTravamentos::CriarCombinada() {
    if (!Geometria) return false;
    const ListaBarras barras = Selecionadas(Geometria->Barras);
    if (!SelecaoAceita(barras, "Não é permitido combinar barras de ",
                       "Algumas barras selecionadas já pertencem uma combinação!",
                       "Algumas barras selecionadas já pertencem uma Viga Mista!"))
        return false;
    // The checks come before the first bar is marked, so a refused selection leaves ids and lists
    // unchanged.
    if (!VerificarAlinhamento(barras, true)) return false;
    const int id = NovoIdCombinada();
    for (CLinha* b : barras) {
        b->IdCombinada = id;
        b->MarcaCombinada = 0;
    }
    // The id must also enter the list: VerificarCombinadas resets bars whose id is not there.
    Geometria->Barras.Combinadas.push_back(id);
    return true;
}

// Takes a position in the list, not an id. Later entries move down by one, so positions obtained
// before the call may no longer match.
void CTravamentos::ExcluirCombinada(int posicao) {
    if (!Geometria) return;
    auto& lista = Geometria->Barras.Combinadas;
    if (posicao < 0 || posicao >= static_cast<int>(lista.size())) return;
    const std::int32_t id = lista[posicao];
    for (CEntidade* e : Geometria->Barras)
        if (static_cast<CLinha*>(e)->IdCombinada == id) static_cast<CLinha*>(e)->IdCombinada = -1;
    lista.erase(lista.begin() + posicao);
}

// Appends without clearing, unlike BarrasVigaMista, so the caller supplies an empty list unless it
// wants to accumulate.
void CTravamentos::BarrasCombinada(ListaBarras& lista, int posicao) const {
    if (!Geometria) return;
    const auto& ids = Geometria->Barras.Combinadas;
    if (posicao < 0 || posicao >= static_cast<int>(ids.size())) return;
    for (CEntidade* e : Geometria->Barras)
        if (static_cast<CLinha*>(e)->IdCombinada == ids[posicao]) lista.push_back(static_cast<CLinha*>(e));
}

// Takes the smallest id missing from the list, starting at 0: with 0, 1 and 3 in use it answers 2.
// Ids of deleted groups are therefore reused, and 0 is a valid id, which is why membership is
// tested with >= 0.
int CTravamentos::NovoIdCombinada() const {
    if (!Geometria) return 0;
    const auto& ids = Geometria->Barras.Combinadas;
    int id = 0;
    while (std::find(ids.begin(), ids.end(), id) != ids.end())
        ++id;
    return id;
}

// Works in two stages: the number of distinct nodes is compared with the number of bars, then the
// directions of bars that follow each other in the list are compared. The tolerance applies to
// each such pair and not to the whole run, so with 10 degrees, bars turning 5 degrees each are
// accepted.
bool CTravamentos::VerificarAlinhamento(const ListaBarras& barras, bool mensagens) {
    if (barras.empty()) return false;
    // A single bar is accepted before any counting, so Aux is left untouched in this case.
    if (barras.size() == 1) return true;
    ContarPontas(barras);
    std::size_t nos = 0;
    for (const CLinha* b : barras)
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            if (no && no->Aux > 0) {
                ++nos;
                // The negative sign marks the node as seen while keeping its count, which the next
                // loop restores.
                no->Aux = -no->Aux; // counted once
            }
    for (const CLinha* b : barras)
        for (CPonto* no : {b->NoInicial, b->NoFinal})
            if (no) no->Aux = std::abs(no->Aux);
    // An open run of 3 bars has 4 nodes, while a closed triangle has 3 and two separate bars have
    // 4 instead of 3. Three bars meeting at one node also have 4, so this count alone does not
    // exclude a branch; the angles must do that.
    if (nos != barras.size() + 1) {
        if (mensagens) plat::Ui().MostrarMensagem("As barras selecionadas devem formar uma reta sem interrupções!");
        return false;
    }
    const double tol = Geometria ? Geometria->AnguloFolgaCombinadas() : 10.0;
    for (std::size_t i = 1; i < barras.size(); ++i) {
        const CLinha* a = barras[i - 1];
        const CLinha* b = barras[i];
        if (!a->NoInicial || !a->NoFinal || !b->NoInicial || !b->NoFinal) return false;
        double angulo = AnguloEntreVetores3D(a->NoFinal->X - a->NoInicial->X, a->NoFinal->Y - a->NoInicial->Y,
                                             a->NoFinal->Z - a->NoInicial->Z, b->NoFinal->X - b->NoInicial->X,
                                             b->NoFinal->Y - b->NoInicial->Y, b->NoFinal->Z - b->NoInicial->Z) *
                        180.0 / std::numbers::pi;
        // Bars drawn in opposite directions along one line give an angle near 180 degrees, so 178
        // becomes 2. An angle of 120 stays as it is and fails a tolerance of 10.
        if (angulo > 135.0) angulo = 180.0 - angulo;
        // Coordinates in single precision put an angle of exactly the tolerance a hair above it.
        if (angulo > tol + 1e-4) {
            if (mensagens) plat::Ui().MostrarMensagem("As barras selecionadas devem formar uma reta!");
            return false;
        }
    }
    return true;
}

// A group survives only if its bars still pass the alignment check; one that has lost all its bars
// fails as an empty list, without a message.
void CTravamentos::VerificarCombinadas(bool mensagens) {
    if (!Geometria) return;
    auto& ids = Geometria->Barras.Combinadas;
    // The kept ids go to a separate list because BarrasCombinada looks up ids by position while
    // the loop runs.
    std::vector<std::int32_t> mantidas;
    for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
        ListaBarras barras;
        BarrasCombinada(barras, i);
        if (VerificarAlinhamento(barras, mensagens)) mantidas.push_back(ids[i]);
    }
    ids = std::move(mantidas);
    // Runs after the list is replaced, so it releases the bars of groups just dropped and also
    // bars whose id was not listed before.
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->IdCombinada >= 0 && std::find(ids.begin(), ids.end(), b->IdCombinada) == ids.end())
            b->IdCombinada = -1;
    }
}

// Here the bars are the source and the list is derived: bars with ids 4, 1, 4 and -1 give the list
// 1, 4. Sorting makes the positions independent of bar order.
void CTravamentos::ReconstruirListaCombinadas() {
    if (!Geometria) return;
    auto& ids = Geometria->Barras.Combinadas;
    ids.clear();
    for (CEntidade* e : Geometria->Barras) {
        const std::int32_t id = static_cast<CLinha*>(e)->IdCombinada;
        if (id >= 0 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
}

int CTravamentos::IndiceCombinada(const CLinha& barra) const {
    if (!Geometria || barra.IdCombinada < 0) return -1;
    const auto& ids = Geometria->Barras.Combinadas;
    const auto achado = std::find(ids.begin(), ids.end(), barra.IdCombinada);
    return achado == ids.end() ? -1 : static_cast<int>(achado - ids.begin());
}

// ---- Composite beams --------------------------------------------------------------------------

bool CTravamentos::CriarVigaMista() {
    if (!Geometria) return false;
    const ListaBarras barras = Selecionadas(Geometria->Barras);
    if (!SelecaoAceita(barras, "Não é permitido criar viga mista com barras de ",
                       "Algumas barras selecionadas já pertencem a uma combinação!",
                       "Algumas barras selecionadas já pertencem a uma viga mista!"))
        return false;
    if (!VerificarVigaMista(barras, true)) return false;
    const int id = NovoIdVigaMista();
    for (CLinha* b : barras)
        b->IdVigaMista = id;
    // The beam starts unlocked, so ExcluirVigaMista can delete it.
    AdicionarVigaMista(id, false);
    return true;
}

// Geometria must be set, and the id is not checked for duplicates. The reference is to the record
// held by the unique_ptr, so it survives growth or sorting of the list, but not deletion of the
// beam.
CVM& CTravamentos::AdicionarVigaMista(int id, bool bloqueada) {
    auto viga = std::make_unique<CVM>(id);
    viga->Bloqueada = bloqueada ? 1 : 0;
    auto& lista = Geometria->Barras.VigasMistas;
    lista.push_back(std::move(viga));
    return *lista.back();
}

bool CTravamentos::VerificarVigaMista(const ListaBarras& barras, bool mensagens) {
    if (!VerificarAlinhamento(barras, mensagens)) return false;
    // Counted again because VerificarAlinhamento returns early for a single bar, without filling
    // Aux.
    ContarPontas(barras);
    auto recusar = [mensagens](const char* texto) {
        if (mensagens) plat::Ui().MostrarMensagem(texto);
        return false;
    };
    // Releases are stored as six values for the start of the bar followed by six for its end, so
    // this one is index 4 at the start and 10 at the end.
    constexpr int GY = 4;
    for (const CLinha* b : barras) {
        const bool pontaInicial = b->NoInicial && b->NoInicial->Aux == 1;
        const bool pontaFinal = b->NoFinal && b->NoFinal->Aux == 1;
        // A beam of one bar has both ends free and needs the release at each of them.
        if (pontaInicial || pontaFinal) {
            if ((pontaInicial && !b->Liberacoes[GY]) || (pontaFinal && !b->Liberacoes[6 + GY]))
                return recusar("A viga mista deve ser montada entre duas descontinuidades.");
        } else if (std::any_of(std::begin(b->Liberacoes), std::end(b->Liberacoes), [](bool l) { return l; })) {
            return recusar("A viga mista não deve conter qualquer descontinuidade entre as barras inicial e final.");
        }
    }
    for (const CLinha* b : barras)
        if (!NoPermitidoVigaMista(barras, b->NoInicial) || !NoPermitidoVigaMista(barras, b->NoFinal))
            return recusar("A viga mista não deve conter nós.");
    return true;
}

// A release in one of the beam's own bars at the node accepts it at once. Otherwise each outside
// bar joined there must be released at that end: a secondary bar starting at an inner node passes
// with Liberacoes[4] set and is refused without it.
bool CTravamentos::NoPermitidoVigaMista(const ListaBarras& barras, const CPonto* no) const {
    constexpr int GY = 4;
    for (const CLinha* b : barras)
        if ((b->NoInicial == no && b->Liberacoes[GY]) || (b->NoFinal == no && b->Liberacoes[6 + GY])) return true;
    if (!Geometria) return true;
    for (CEntidade* e : Geometria->Barras) {
        const auto* b = static_cast<const CLinha*>(e);
        // Bars of these types may join the node whatever their releases.
        if (b->Tipo == 3 || b->Tipo == 9 || b->Tipo == 10) continue;
        if (std::find(barras.begin(), barras.end(), b) != barras.end()) continue;
        if ((b->NoInicial == no && !b->Liberacoes[GY]) || (b->NoFinal == no && !b->Liberacoes[6 + GY]))
            return false;
    }
    return true;
}

// Numbering starts at 1, unlike combined members, and RazaoVigaMista treats ids of 0 or less as no
// beam.
int CTravamentos::NovoIdVigaMista() const {
    int id = 1;
    while (VigaMista(id))
        ++id;
    return id;
}

// Clears old flags and orphaned bar ids before checking, then flags the beams that fail. Sorting
// by id changes positions in the list, so a position held from before the call may point to
// another beam.
bool CTravamentos::VerificarVigasMistas(bool soSelecionadas) {
    if (!Geometria) return true;
    auto& vigas = Geometria->Barras.VigasMistas;
    for (auto& v : vigas)
        v->Inconsistente = 0;
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->IdVigaMista != -1 && !VigaMista(b->IdVigaMista)) b->IdVigaMista = -1;
    }
    std::stable_sort(vigas.begin(), vigas.end(), [](const auto& a, const auto& b) { return a->Dados->Id < b->Dados->Id; });
    bool resultado = true;
    ListaBarras barras;
    for (auto& v : vigas) {
        BarrasVigaMista(v->Dados->Id, soSelecionadas, barras);
        if (!VerificarVigaMista(barras, false)) {
            v->Inconsistente = 1;
            resultado = false;
        }
    }
    return resultado;
}

// A beam shows when at least one of its bars is on a visible layer. One without bars stays visible
// and is flagged inconsistent. The flag is only set here; VerificarVigasMistas is what clears it.
void CTravamentos::MarcarVigasMistas() {
    if (!Geometria) return;
    ListaBarras barras;
    for (auto& v : Geometria->Barras.VigasMistas) {
        BarrasVigaMista(v->Dados->Id, false, barras);
        if (barras.empty()) {
            v->Visivel = 1;
            v->Inconsistente = 1;
            continue;
        }
        v->Visivel = std::any_of(barras.begin(), barras.end(), [](const CLinha* b) {
            return b->Layer && b->Layer->Visivel;
        });
    }
}

void CTravamentos::ExcluirVigaMista(int posicao) {
    if (!Geometria) return;
    auto& vigas = Geometria->Barras.VigasMistas;
    if (posicao < 0 || posicao >= static_cast<int>(vigas.size()) || vigas[posicao]->Bloqueada != 0) return;
    // The id is copied first, because erasing the entry destroys the record that holds it.
    const std::int32_t id = vigas[posicao]->Dados->Id;
    for (CEntidade* e : Geometria->Barras)
        if (static_cast<CLinha*>(e)->IdVigaMista == id) static_cast<CLinha*>(e)->IdVigaMista = -1;
    vigas.erase(vigas.begin() + posicao);
}

// Drops the records that no bar refers to, locked ones included, whereas ExcluirVigaMista refuses
// a locked beam.
void CTravamentos::ExcluirVigasMistasVazias() {
    if (!Geometria) return;
    auto& vigas = Geometria->Barras.VigasMistas;
    std::erase_if(vigas, [this](const std::unique_ptr<CVM>& v) {
        for (CEntidade* e : Geometria->Barras)
            if (static_cast<CLinha*>(e)->IdVigaMista == v->Dados->Id) return false;
        return true;
    });
}

// The list keeps ownership, so the pointer must not be deleted or kept after the beam is removed.
CVM* CTravamentos::VigaMista(int id) const {
    if (!Geometria) return nullptr;
    for (const auto& v : Geometria->Barras.VigasMistas)
        if (v->Dados->Id == id) return v.get();
    return nullptr;
}

// An id of 0 or more takes precedence and the position is ignored; pass a negative id to look up
// by position.
CVM* CTravamentos::Viga(int id, int posicao) const {
    if (id >= 0) return VigaMista(id);
    if (!Geometria) return nullptr;
    const auto& vigas = Geometria->Barras.VigasMistas;
    return posicao >= 0 && posicao < static_cast<int>(vigas.size()) ? vigas[posicao].get() : nullptr;
}

void CTravamentos::BarrasVigaMista(int id, bool soSelecionadas, ListaBarras& lista) const {
    lista.clear();
    if (!Geometria) return;
    for (CEntidade* e : Geometria->Barras) {
        auto* b = static_cast<CLinha*>(e);
        if (b->IdVigaMista == id && (!soSelecionadas || b->Selecionado)) lista.push_back(b);
    }
}

// Adds to the current selection; bars already selected stay selected.
void CTravamentos::SelecionarBarrasVigaMista(int id) {
    if (!Geometria) return;
    for (CEntidade* e : Geometria->Barras)
        if (static_cast<CLinha*>(e)->IdVigaMista == id) e->Selecionado = true;
}

// Answers the larger of the shear and moment ratios of demand to resistance: 50 / 100 and 80 / 100
// give 0.8. A result of -1 means no ratio is available.
float CTravamentos::RazaoVigaMista(int id) const {
    const CVM* v = id > 0 ? VigaMista(id) : nullptr;
    if (!v) return -1.0f;
    const S_DadosVigaMista& d = *v->Dados;
    // A resistance close to zero gives -1 instead of a division, so a beam without computed
    // resistances does not yield a huge ratio.
    const float rv = std::fabs(d.vrd) > 0.00001f ? d.VzSd / d.vrd : -1.0f;
    const float rm = std::fabs(d.mrd) > 0.00001f ? d.MySd / d.mrd : -1.0f;
    if (rv > 0 && rm > 0) return std::max(rv, rm);
    if (rv > 0 && rm < 0) return rv;
    if (rv < 0 && rm > 0) return rm;
    return -1.0f;
}

// The range test must precede the use of k as an index into the names. Callers pass the -1 on:
// MaiorValorDiagrama then gives zero, and CalcularFlechasVigaMista leaves the deflections
// unchanged.
int CTravamentos::PosicaoCombinacaoVigaMista(int k) const {
    if (k < 1 || k > 3 || !Modelo) return -1;
    for (int j = 0; j < Modelo->Combinacoes.Count(); ++j)
        if (const S_Combinacao* c = Modelo->Combinacao(j))
            if (plat::IguaisSemCaixa(NomeCombinacao(*c), NomesCombinacoesVigaMista[k])) return j;
    return -1;
}
