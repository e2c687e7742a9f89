/*
 * Keeps the loads spread along bars: saves and reads their block, adds forces and torsion moments
 * to a bar, and looks for loads a grid bar cannot take. A load points at its bar in memory but
 * names it by number in the file, so the bars must be read before the loads for Carregar to
 * restore the pointers. Additions first search the bar's loads for a matching one and change it in
 * place, creating a load only when none matches. Forces and moments share one class and are told
 * apart by DeForca.
 */
#include "C_ListaCDistribuidas.h"

#include <cmath>
#include <string>

#include "C_BlocoEntidades.h"
#include "C_NativeIO.h"
#include "U_unidades.h"

namespace {

constexpr std::int32_t VersaoListaDistribuidas = 5;
// Files from format 40 on carry each load's identity.
constexpr std::int32_t VersaoComIdCargas = 40;
// Smallest value (for the tapered shapes, product of the end values) worth a load.
constexpr double ValorMinimo = 1e-8;
constexpr std::int32_t TipoGrelha = 2;

} // namespace

CListaCDistribuidas::CListaCDistribuidas(CListaLinhas* barras)
    : Barras(barras), Modelo(std::make_unique<CCDistribuida>()) {
    // The bar list frees bars by itself (the structure check): their loads must go too.
    if (Barras) Barras->Distribuidas = this;
}

CListaCDistribuidas::~CListaCDistribuidas() {
    // Another list built later on the same bars takes over this link, so it is cleared only while
    // it still points here.
    if (Barras && Barras->Distribuidas == this) Barras->Distribuidas = nullptr;
}

int CListaCDistribuidas::Salvar(CNativeOut& saida) {
    Renumerar();
    saida.IniciarBloco("Distribuida");
    saida.EscreverInt(VersaoListaDistribuidas);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaCDistribuidas::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Distribuida")) return false;
    std::int32_t versao = 0, n = 0;
    if (!entrada.LerInt(versao) || !entrada.LerInt(n)) return false;
    const bool gerarId = entrada.VersaoArquivo < VersaoComIdCargas;
    // Bar numbers of the file count from the first bar read with it.
    const int base = Barras ? Barras->PrimeiroLido() : 0;
    const int barras = Barras ? Barras->Count() : 0;
    CBlocoEntidades bloco(sizeof(CCDistribuida), CBlocoEntidades::QueCabem(n, entrada.BytesRestantes()));
    for (std::int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CCDistribuida> carga(bloco.Construir<CCDistribuida>(gerarId));
        // A failure part way keeps the loads already appended, so they are numbered before
        // leaving; the load being read is freed by its unique_ptr.
        if (!carga->Carregar(entrada)) {
            Renumerar();
            return false;
        }
        const int numero = carga->NumeroBarra;
        // With base 10 and 15 bars in the list, file number 4 becomes position 14, while number 5
        // is dropped and freed by the unique_ptr. Without a bar list base and barras are both 0,
        // so every load stops here and Barras is not dereferenced below.
        if (numero < 0 || base + numero >= barras) continue;
        carga->Barra = Barras->Barra(base + numero);
        Add(carga.release());
    }
    Renumerar();
    return entrada.LerFimBloco();
}

void CListaCDistribuidas::SelecionarPelasBarras() {
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCDistribuida*>(e);
        // Deselecting the bar uses it up: of two current-state loads on one selected bar, the
        // first is inverted and the second finds the bar no longer selected.
        if (carga->Estado != EstadoAtual || !carga->Barra || !carga->Barra->Selecionado) continue;
        carga->Barra->Selecionado = false;
        carga->Selecionado = !carga->Selecionado;
    }
}

void CListaCDistribuidas::RemoverOrfas() {
    if (itens_.empty()) return;
    // An orphan's bar may already be freed, so its address is only compared with those in the
    // list, never followed. Sorting the addresses once keeps the test cheap for each load.
    const CMembrosLista existentes(Barras);
    if (LiberarSe([&](CEntidade* e) { return !existentes.Contem(static_cast<CCDistribuida*>(e)->Barra); }))
        Renumerar();
}

std::vector<CCDistribuida*> CListaCDistribuidas::DaBarra(const CLinha* barra) const {
    std::vector<CCDistribuida*> daBarra;
    if (!barra) return daBarra;
    for (CEntidade* e : itens_)
        if (static_cast<CCDistribuida*>(e)->Barra == barra) daBarra.push_back(static_cast<CCDistribuida*>(e));
    return daBarra;
}

bool CListaCDistribuidas::ValorDesprezivel(double qi, double qf, int forma) {
    return (forma > 3 ? std::fabs(qi * qf) : std::fabs(qi)) < ValorMinimo;
}

bool CListaCDistribuidas::AdicionarForca(double qi, double qf, int eixo, int forma, int estado,
                                         CLinha* barra) {
    return AdicionarForca(qi, qf, eixo, forma, estado, barra, DaBarra(barra));
}

bool CListaCDistribuidas::AdicionarForca(double qi, double qf, int eixo, int forma, int estado, CLinha* barra,
                                         const std::vector<CCDistribuida*>& daBarra) {
    if (!barra) return false;
    // A global load along the bar's own axis has no transverse part to carry.
    if (barra->NoInicial && barra->NoFinal) {
        const CPonto& a = *barra->NoInicial;
        const CPonto& b = *barra->NoFinal;
        if (eixo == EIXO_GLOBAL_X && Iguais(a.Y, b.Y) && Iguais(a.Z, b.Z)) return false;
        if (eixo == EIXO_GLOBAL_Y && Iguais(a.X, b.X) && Iguais(a.Z, b.Z)) return false;
    }
    if (ValorDesprezivel(qi, qf, forma)) return false;

    for (CCDistribuida* carga : daBarra) {
        if (!carga->DeForca || carga->Estado != estado || carga->Barra != barra || carga->Eixo != eixo)
            continue;
        // Values add up only between equal shapes: Qi 2 with 3 added gives 5. Under another shape
        // the old values would mean a different load, so the new ones replace them.
        if (carga->Forma == forma) {
            carga->Qi += qi;
            carga->Qf += qf;
        } else {
            carga->Qi = qi;
            carga->Qf = qf;
        }
        carga->Forma = forma;
        return true;
    }

    auto* carga = new CCDistribuida();
    carga->Barra = barra;
    carga->DeForca = true;
    carga->Forma = forma;
    carga->Eixo = eixo;
    carga->Qi = qi;
    carga->Qf = qf;
    carga->Estado = estado;
    // The new load is not entered in daBarra. A caller that reuses the vector for more additions
    // has to append it, or the next force of the same state and direction creates a second load.
    carga->Numero = Add(carga);
    return true;
}

void CListaCDistribuidas::AdicionarMomento(double valor, CLinha* barra, bool substituir, int estado) {
    if (!barra) return;
    // A negative state is resolved to the current one here, because the overload compares and
    // stores the state exactly as given.
    AdicionarMomento(valor, barra, substituir, estado < 0 ? EstadoAtual : estado, DaBarra(barra));
}

void CListaCDistribuidas::AdicionarMomento(double valor, CLinha* barra, bool substituir, int estado,
                                           const std::vector<CCDistribuida*>& daBarra) {
    for (CCDistribuida* carga : daBarra) {
        if (carga->DeForca || carga->Estado != estado || carga->Barra != barra) continue;
        // With 3 on the bar and 2 given, replacing leaves 2 and adding leaves 5.
        if (substituir) {
            carga->Qi = valor;
            carga->Qf = 0;
        } else {
            carga->Qi += valor;
        }
        return;
    }
    auto* carga = new CCDistribuida();
    carga->Barra = barra;
    carga->DeForca = false;
    carga->Forma = 0;
    carga->Eixo = EIXO_MOMENTO_TORSOR;
    carga->Qi = valor;
    carga->Qf = 0;
    carga->Estado = estado;
    carga->Numero = Add(carga);
}

// The loop goes on after a hit and covers loads of every state, so one call reports them all; a
// bar with two such loads is named twice. Numero counts from 0, hence the + 1 in the message.
bool CListaCDistribuidas::VerificarCargasGrelha(const EscritorMensagem& mensagem) const {
    bool ok = true;
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCDistribuida*>(e);
        if (!carga->Barra || carga->Barra->Tipo != TipoGrelha) continue;
        if (carga->Eixo == EIXO_GLOBAL_Z || carga->Eixo == EIXO_GRAVIDADE) continue;
        EscreverMensagem(mensagem, "A barra " + std::to_string(carga->Barra->Numero + 1) +
                                       " do tipo Grelha não pode receber cargas distribuidas fora do eixo Z "
                                       "no sistema Global.");
        ok = false;
    }
    return ok;
}
