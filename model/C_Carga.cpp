/*
 * Fills, copies, merges and describes the loads on nodes and bars, and writes them to and reads
 * them from a stream. Saving writes the entity's base block first, then the load's own block with
 * its version; reading takes the fields back in that same order, so both sides must change
 * together. A read leaves a null pointer and only the number of the node or bar, and saving falls
 * back on that number while the pointer is null. In concentrated loads ValorIndefinido marks
 * components that copying must leave alone.
 */
#include "C_Carga.h"

#include <cmath>
#include <string>

#include "C_NativeIO.h"
#include "ListaTextos.h"
#include "Numeros.h"

namespace {

constexpr std::int32_t VersaoBlocoConcentrada = 4;
constexpr std::int32_t VersaoBlocoDistribuida = 5;
// Blocks written by a newer format than this program knows are refused.
constexpr std::int32_t VersaoMaximaBloco = 44;
constexpr int ComponentesPorGrupo = 3;

bool Definido(float v) {
    return v != ValorIndefinido;
}

// Reads a component group whose count comes from the file: values beyond the three places
// are read and dropped, missing ones keep what the load holds. A damaged count ends with the
// first read that fails, so it cannot turn into a long loop.
bool LerComponentes(CNativeIn& entrada, float (&destino)[3]) {
    std::int32_t n = 0;
    if (!entrada.LerInt(n)) return false;
    // A zero or negative count reads nothing and still succeeds.
    for (std::int32_t i = 0; i < n; ++i) {
        double v = 0;
        if (!entrada.LerDouble(v)) return false;
        // With a count of 5 the last two values are still read, so the stream stands at the field
        // after the group.
        if (i < ComponentesPorGrupo) destino[i] = static_cast<float>(v);
    }
    return true;
}

void AdicionarEstado(plat::ListaTextos* lista, std::int32_t estado) {
    // States count from 0 in the model and from 1 in the text: state 0 is shown as 1.
    lista->Add("Estado:      " + std::to_string(estado + 1));
}

} // namespace

// ---------------------------------------------------------------------------------------
// CCarga

CCarga::CCarga() : CEntidade() {}

CCarga::CCarga(bool gerarId) : CEntidade(gerarId) {}

void CCarga::CopiarPara(CEntidade* destino) {
    // A target that is not a load fails the cast and stays unchanged.
    if (auto* carga = dynamic_cast<CCarga*>(destino)) carga->Estado = Estado;
}

// ---------------------------------------------------------------------------------------
// CCConcentrada

CCConcentrada::CCConcentrada() : CCarga() {
    CCConcentrada::Inicializar();
}

CCConcentrada::CCConcentrada(CPonto* no) : CCarga() {
    CCConcentrada::Inicializar();
    // NumeroNo stays at -1; saving takes the number from No.
    No = no;
}

CCConcentrada::CCConcentrada(bool gerarId) : CCarga(gerarId) {
    CCConcentrada::Inicializar();
}

// Only the six components are cleared; the node, its number and the state keep what they hold.
void CCConcentrada::Inicializar() {
    for (int i = 0; i < 3; ++i)
        F[i] = M[i] = 0.0f;
}

int CCConcentrada::Salvar(CNativeOut& saida) {
    SalvarEntidade(saida);
    saida.IniciarEntidade("CConcentrada");
    saida.EscreverInt(VersaoBlocoConcentrada);
    // The node's present number wins over the one read, which may be out of date once nodes are
    // renumbered.
    saida.EscreverInt(No ? No->Numero : NumeroNo);
    saida.EscreverInt(Estado);
    saida.EscreverInt(ComponentesPorGrupo);
    for (float f : F)
        saida.EscreverDouble(f);
    saida.EscreverInt(ComponentesPorGrupo);
    for (float m : M)
        saida.EscreverDouble(m);
    saida.FinalizarEntidade();
    return 0;
}

bool CCConcentrada::Carregar(CNativeIn& entrada) {
    // A false return part of the way through leaves the fields read so far in place, so the caller
    // must not use the load.
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("CConcentrada")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao > VersaoMaximaBloco) return false;
    // A node kept from earlier use would win over the number read next when the load is saved.
    No = nullptr;
    if (!entrada.LerInt(NumeroNo) || !entrada.LerInt(Estado)) return false;
    if (!LerComponentes(entrada, F) || !LerComponentes(entrada, M)) return false;
    return entrada.LerFimEntidade();
}

// With F = {10, ValorIndefinido, 0} the target gets 10 in x and 0 in z and keeps its own y. The
// state is copied even to a load of another type, since the base does that before the cast here.
void CCConcentrada::CopiarPara(CEntidade* destino) {
    CCarga::CopiarPara(destino);
    auto* carga = dynamic_cast<CCConcentrada*>(destino);
    if (!carga) return;
    for (int i = 0; i < 3; ++i) {
        if (Definido(F[i])) carga->F[i] = F[i];
        if (Definido(M[i])) carga->M[i] = M[i];
    }
}

void CCConcentrada::Indefinir() {
    for (int i = 0; i < 3; ++i)
        F[i] = M[i] = ValorIndefinido;
}

// Called for one load after another, it leaves in the template only the components they share. If
// the template starts with F[0] = 5, a load with 5 keeps it and one with 7 makes it undefined;
// later loads with ordinary values cannot bring it back.
void CCConcentrada::MesclarEdicao(CCConcentrada& modelo) const {
    if (Estado != modelo.Estado) modelo.Estado = 0;
    for (int i = 0; i < 3; ++i) {
        if (F[i] != modelo.F[i]) modelo.F[i] = ValorIndefinido;
        if (M[i] != modelo.M[i]) modelo.M[i] = ValorIndefinido;
    }
}

bool CCConcentrada::TudoIndefinido() const {
    for (int i = 0; i < 3; ++i)
        if (Definido(F[i]) || Definido(M[i])) return false;
    return true;
}

// Absolute values keep opposite components from cancelling: 3 and -3 add up to 6.
double CCConcentrada::SomaAbsoluta() const {
    double soma = 0;
    for (int i = 0; i < 3; ++i)
        soma += std::fabs(double(F[i])) + std::fabs(double(M[i]));
    return soma;
}

void CCConcentrada::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    CEntidade::Descrever(lista);
    AdicionarEstado(lista, Estado);
    static constexpr char Letras[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; ++i)
        lista->Add(plat::FormatarC("F%c:          %.2f", Letras[i], double(F[i])));
    for (int i = 0; i < 3; ++i)
        lista->Add(plat::FormatarC("M%c:          %.2f", Letras[i], double(M[i])));
    // Shown from 1 like the state; a load with neither node nor number shows 0.
    lista->Add("Ponto:       " + std::to_string((No ? No->Numero : NumeroNo) + 1));
}

// ---------------------------------------------------------------------------------------
// CCDistribuida

CCDistribuida::CCDistribuida() : CCarga() {
    CCDistribuida::Inicializar();
}

CCDistribuida::CCDistribuida(bool gerarId) : CCarga(gerarId) {
    CCDistribuida::Inicializar();
}

void CCDistribuida::Inicializar() {
    Barra = nullptr;
    Forma = 0;
    DeForca = false;
    Qi = Qf = 0;
    Eixo = 0;
}

int CCDistribuida::Salvar(CNativeOut& saida) {
    // A load's Aux is its bar's number, as the reader sets it: written so, a file reads back
    // and saves the same whichever way the load was made (read, copied, divided, undone) and
    // whatever an algorithm left in the scratch value.
    const std::int32_t barra = Barra ? Barra->Numero : NumeroBarra;
    SalvarEntidade(saida, barra);
    saida.IniciarEntidade("CDistribuida");
    saida.EscreverInt(VersaoBlocoDistribuida);
    saida.EscreverInt(barra);
    saida.EscreverInt(Estado);
    saida.EscreverInt(Forma);
    saida.EscreverInt(DeForca ? 1 : 0);
    saida.EscreverDouble(Qi);
    saida.EscreverDouble(Qf);
    saida.EscreverInt(Eixo);
    saida.FinalizarEntidade();
    return 0;
}

bool CCDistribuida::Carregar(CNativeIn& entrada) {
    if (!CarregarEntidade(entrada)) return false;
    if (!entrada.LerInicioEntidade("CDistribuida")) return false;
    std::int32_t versao = 0;
    if (!entrada.LerInt(versao) || versao > VersaoMaximaBloco) return false;
    Barra = nullptr;
    if (!entrada.LerInt(NumeroBarra)) return false;
    // Set after the base block is read, so the bar's number stands whatever that block put in Aux.
    Aux = NumeroBarra;
    std::int32_t forca = 0;
    if (!entrada.LerInt(Estado) || !entrada.LerInt(Forma) || !entrada.LerInt(forca)) return false;
    DeForca = forca != 0;
    if (!entrada.LerDouble(Qi) || !entrada.LerDouble(Qf) || !entrada.LerInt(Eixo)) return false;
    return entrada.LerFimEntidade();
}

void CCDistribuida::CopiarPara(CEntidade*) {}

// No ValorIndefinido here: the fields go to zero, while DeForca, the state and NumeroBarra keep
// their values.
void CCDistribuida::Indefinir() {
    Barra = nullptr;
    Forma = 0;
    Eixo = 0;
    Qi = Qf = 0;
}

void CCDistribuida::Descrever(plat::ListaTextos* lista) {
    if (!lista) return;
    CEntidade::Descrever(lista);
    AdicionarEstado(lista, Estado);
}
