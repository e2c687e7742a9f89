#include "C_ListaCConcentradas.h"

#include <map>
#include <unordered_map>
#include <utility>

#include "C_BlocoEntidades.h"
#include "C_NativeIO.h"
#include "U_unidades.h"

namespace {

constexpr std::int32_t VersaoListaConcentradas = 4;
// Files from format 40 on carry each load's identity.
constexpr std::int32_t VersaoComIdCargas = 40;
// Loads below this magnitude (in kgf) are noise left by editing and merging.
constexpr long double LimiteConsolidacaoKgf = 0.001L;

} // namespace

CListaCConcentradas::CListaCConcentradas(CListaPontos* nos)
    : Pontos(nos), Modelo(std::make_unique<CCConcentrada>()) {}

CListaCConcentradas::~CListaCConcentradas() = default;

int CListaCConcentradas::Salvar(CNativeOut& saida) {
    Renumerar();
    saida.IniciarBloco("Concentradas");
    saida.EscreverInt(VersaoListaConcentradas);
    saida.EscreverInt(Count());
    for (CEntidade* e : itens_)
        e->Salvar(saida);
    saida.FinalizarBloco();
    return 1;
}

bool CListaCConcentradas::Carregar(CNativeIn& entrada) {
    if (!entrada.LerInicioBloco("Concentradas")) return false;
    std::int32_t versao = 0, n = 0;
    if (!entrada.LerInt(versao) || !entrada.LerInt(n)) return false;
    const bool gerarId = entrada.VersaoArquivo < VersaoComIdCargas;
    // Node numbers of the file count from the first node read with it.
    const int base = Pontos ? Pontos->PrimeiroLido() : 0;
    const int nos = Pontos ? Pontos->Count() : 0;
    CBlocoEntidades bloco(sizeof(CCConcentrada), CBlocoEntidades::QueCabem(n, entrada.BytesRestantes()));
    for (std::int32_t i = 0; i < n; ++i) {
        std::unique_ptr<CCConcentrada> carga(bloco.Construir<CCConcentrada>(gerarId));
        if (!carga->Carregar(entrada)) {
            Renumerar();
            return false;
        }
        const int numero = carga->NumeroNo;
        if (numero < 0 || base + numero >= nos) continue;
        carga->No = Pontos->No(base + numero);
        Add(carga.release());
    }
    Renumerar();
    return entrada.LerFimBloco();
}

void CListaCConcentradas::SelecionarPelosNos() {
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCConcentrada*>(e);
        if (carga->Estado != EstadoAtual || !carga->No || !carga->No->Selecionado) continue;
        carga->No->Selecionado = false;
        carga->Selecionado = !carga->Selecionado;
    }
}

void CListaCConcentradas::RemoverOrfas() {
    if (itens_.empty()) return;
    const CMembrosLista existentes(Pontos);
    if (LiberarSe([&](CEntidade* e) { return !existentes.Contem(static_cast<CCConcentrada*>(e)->No); }))
        Renumerar();
}

CCConcentrada* CListaCConcentradas::BuscarPorNo(int numeroNo) const {
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCConcentrada*>(e);
        if (carga->No && carga->No->Numero == numeroNo) return carga;
    }
    return nullptr;
}

CCConcentrada* CListaCConcentradas::BuscarPorNoEstado(int numeroNo, int estado) const {
    for (CEntidade* e : itens_) {
        auto* carga = static_cast<CCConcentrada*>(e);
        if (carga->No && carga->No->Numero == numeroNo && carga->Estado == estado) return carga;
    }
    return nullptr;
}

int CListaCConcentradas::PrepararEdicao() {
    Modelo->Indefinir();
    int n = 0;
    for (CEntidade* e : itens_) {
        if (!e->Selecionado) continue;
        auto* carga = static_cast<CCConcentrada*>(e);
        if (n++ == 0)
            carga->CopiarPara(Modelo.get());
        else
            carga->MesclarEdicao(*Modelo);
    }
    return n;
}

void CListaCConcentradas::AplicarEdicao() {
    if (Modelo->TudoIndefinido()) {
        if (LiberarSe([](CEntidade* e) { return e->Selecionado; })) Renumerar();
        return;
    }
    // The selected loads are taken before new ones are added: the new loads are not
    // selected, and must not be written twice.
    std::vector<CEntidade*> selecionadas;
    for (CEntidade* e : itens_)
        if (e->Selecionado) selecionadas.push_back(e);
    if (Pontos) {
        // One load per node and state: a node that has one in the current state takes the
        // values there instead of a second load beside it. The first load of each node in the
        // state, read in one pass (a new load goes to a node not visited again).
        std::unordered_map<const CEntidade*, CCConcentrada*> existentes;
        for (CEntidade* c : itens_) {
            auto* carga = static_cast<CCConcentrada*>(c);
            if (carga->Estado == EstadoAtual && carga->No) existentes.try_emplace(carga->No, carga);
        }
        for (CEntidade* e : *Pontos) {
            if (!e->Selecionado) continue;
            const auto achada = existentes.find(e);
            CCConcentrada* existente = achada != existentes.end() ? achada->second : nullptr;
            if (existente) {
                if (!existente->Selecionado) selecionadas.push_back(existente);
                continue;
            }
            auto* carga = new CCConcentrada(static_cast<CPonto*>(e));
            Modelo->CopiarPara(carga);
            carga->Estado = EstadoAtual;
            carga->Numero = Add(carga);
        }
    }
    for (CEntidade* e : selecionadas) {
        Modelo->CopiarPara(e);
        static_cast<CCarga*>(e)->Estado = EstadoAtual;
    }
    // Loads moved into the current state onto a node that has one there merge as reading
    // merges them, and a load left with nothing on it goes.
    Consolidar();
}

void CListaCConcentradas::Consolidar() {
    if (ManterPosicoes) {
        ConsolidacaoAdiada = true;
        return;
    }
    ConsolidacaoAdiada = false;
    // Each load absorbs the later loads of its node and state; the first one keeps its place.
    std::map<std::pair<std::int32_t, const CPonto*>, CCConcentrada*> primeiras;
    bool liberou = false;
    for (CEntidade*& e : itens_) {
        auto* carga = static_cast<CCConcentrada*>(e);
        auto [it, nova] = primeiras.try_emplace({carga->Estado, carga->No}, carga);
        if (nova) continue;
        CCConcentrada* destino = it->second;
        for (int i = 0; i < 3; ++i) {
            destino->F[i] += carga->F[i];
            destino->M[i] += carga->M[i];
        }
        delete carga;
        e = nullptr;
        liberou = true;
    }
    if (liberou) Pack();

    int comprimento = UnidadeComprimentoAtual, forca = UnidadeForcaAtual;
    LerUnidadesHost(Operacao, comprimento, forca);
    const double limite = static_cast<double>(ConverterUnidades(
        "kgf", "", UnidadeParaTexto(static_cast<std::int16_t>(forca)), "", LimiteConsolidacaoKgf));
    LiberarSe([limite](CEntidade* e) { return static_cast<CCConcentrada*>(e)->SomaAbsoluta() <= limite; });
    Renumerar();
}
