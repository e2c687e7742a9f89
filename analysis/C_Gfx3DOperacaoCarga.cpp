// Categories 3 and 4: concentrated and distributed loads and the load states. Category 3 has
// no operations. States deleted or moved take their loads, their combination factors and the
// temperature-state mark of the options along.
#include "C_OperacoesHost.h"

#include <utility>

#include "Texto.h"
#include "U_TiposBarra.h"

namespace operacoes {

namespace {

CCarregamentos& Cargas(const Pedido& p) {
    return p.Modelo().Carregamentos;
}
CCConcentrada& Concentrada(const Pedido& p) {
    return Elemento<CCConcentrada>(Cargas(p).Concentradas, p.Indice);
}
CCDistribuida& Distribuida(const Pedido& p) {
    return Elemento<CCDistribuida>(Cargas(p).Distribuidas, p.Indice);
}
int Estado(const Pedido& p, int estado) {
    if (estado < 0 || estado >= Cargas(p).NumeroEstados()) throw ForaDaLista();
    return estado;
}

// A locked state holds the loads the program generates (the self-weight): as the load commands
// refuse a locked state, no load goes into it or out of it, and its distributed loads, which the
// next generation rewrites, are not edited.
void EstadoLivre(const Pedido& p, int estado) {
    const CCarregamentos& c = Cargas(p);
    if (c.EstadoTravado(estado))
        throw ValorRecusado("O estado \"" + c.NomeEstado(estado) +
                            "\" está travado: suas cargas são geradas pelo programa.");
}

// The load's state; a write takes only a state of the list.
int EstadoDaCarga(const Pedido& p, CCarga& c) {
    if (p.Leitura()) return Valor(p, c.Estado);
    const int estado = Estado(p, Ler<std::int32_t>(p));
    EstadoLivre(p, c.Estado);
    EstadoLivre(p, estado);
    c.Estado = estado;
    return 1;
}

// Three float32.
int Tres(const Pedido& p, float (&campo)[3]) {
    if (p.Leitura()) {
        for (int i = 0; i < 3; ++i)
            Escrever(p, campo[i], i);
    } else {
        const float v[3] = {Ler<float>(p, 0), Ler<float>(p, 1), Ler<float>(p, 2)};
        for (int i = 0; i < 3; ++i)
            campo[i] = v[i];
    }
    return 1;
}

int NoDaCarga(const Pedido& p) {
    CCConcentrada& c = Concentrada(p);
    if (p.Leitura()) return Valor<std::int32_t>(p, c.No ? c.No->Numero : -1);
    c.No = &Elemento<CPonto>(p.Modelo().Geometria.Nos, Ler<std::int32_t>(p));
    return 1;
}

int AdicionarConcentrada(const Pedido& p) {
    const int estado = Estado(p, p.Indice);
    EstadoLivre(p, estado);
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Ler<float>(p, i);
    auto* carga = new CCConcentrada();
    carga->Estado = estado;
    for (int i = 0; i < 3; ++i) {
        carga->F[i] = v[i];
        carga->M[i] = v[3 + i];
    }
    // Its node is given next (0x40002); a load left without one is dropped as an orphan.
    const int posicao = Cargas(p).Concentradas.Add(carga);
    carga->Numero = posicao;
    return posicao;
}

int PrimeiraDoNo(const Pedido& p) {
    const CListaCConcentradas& lista = Cargas(p).Concentradas;
    const CCConcentrada* carga = lista.BuscarPorNo(p.Indice);
    return Valor<std::int32_t>(p, carga ? lista.IndexOf(carga) : -1);
}

// The direction and shape codes a distributed load may have: a force one of the six axes and a
// shape 1 to 6, a torsion moment axis and shape 0; a force on a Grelha bar acts along global Z
// or gravity only.
bool EixoValido(bool deForca, std::int32_t eixo) {
    if (!deForca) return eixo == EIXO_MOMENTO_TORSOR;
    return eixo == EIXO_LOCAL_Y || eixo == EIXO_LOCAL_Z || eixo == EIXO_GLOBAL_X || eixo == EIXO_GLOBAL_Y ||
           eixo == EIXO_GLOBAL_Z || eixo == EIXO_GRAVIDADE;
}
bool FormaValida(bool deForca, std::int32_t forma) {
    return deForca ? forma >= 1 && forma <= 6 : forma == 0;
}
bool ForaDoPlanoDaGrelha(const CLinha* barra, bool deForca, std::int32_t eixo) {
    return deForca && barra && barra->Tipo == TIPO_GRELHA && eixo != EIXO_GLOBAL_Z && eixo != EIXO_GRAVIDADE;
}
constexpr const char* GrelhaForaDeZ =
    "não é permitido adicionar carga distribuida em barras do tipo Grelha fora do "
    "eixo Z no sistema Global.";
void VerificarEixoEForma(bool deForca, std::int32_t eixo, std::int32_t forma) {
    if (!EixoValido(deForca, eixo))
        throw ValorRecusado("o eixo " + std::to_string(eixo) + " não serve a esta carga distribuída");
    if (!FormaValida(deForca, forma))
        throw ValorRecusado("a forma " + std::to_string(forma) + " não serve a esta carga distribuída");
}
void VerificarDistribuida(const CCDistribuida& c, std::int32_t eixo, std::int32_t forma) {
    VerificarEixoEForma(c.DeForca, eixo, forma);
    if (ForaDoPlanoDaGrelha(c.Barra, c.DeForca, eixo)) throw ValorRecusado(GrelhaForaDeZ);
}

int EixoDistribuida(const Pedido& p) {
    CCDistribuida& c = Distribuida(p);
    if (p.Leitura()) return Valor(p, c.Eixo);
    EstadoLivre(p, c.Estado);
    const std::int32_t eixo = Ler<std::int32_t>(p);
    VerificarDistribuida(c, eixo, c.Forma);
    c.Eixo = eixo;
    return 1;
}

int BarraDaCarga(const Pedido& p) {
    CCDistribuida& c = Distribuida(p);
    if (p.Leitura()) return Valor<std::int32_t>(p, c.Barra ? c.Barra->Numero : -1);
    EstadoLivre(p, c.Estado);
    CLinha& barra = Elemento<CLinha>(p.Modelo().Geometria.Barras, Ler<std::int32_t>(p));
    if (ForaDoPlanoDaGrelha(&barra, c.DeForca, c.Eixo)) throw ValorRecusado(GrelhaForaDeZ);
    c.Barra = &barra;
    return 1;
}

int AdicionarDistribuida(const Pedido& p) {
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Ler<float>(p, i);
    const std::int32_t posicao = Truncar(v[0]);
    CLinha& barra = Elemento<CLinha>(p.Modelo().Geometria.Barras, posicao);
    const int eixo = Truncar(v[1]), forma = Truncar(v[4]);
    const int estado = Estado(p, Truncar(v[5]));
    EstadoLivre(p, estado);
    VerificarEixoEForma(true, eixo, forma);
    // Refused as the load command refuses it, in its words.
    const std::string naBarra = "Não foi possível adicionar carga na barra " + std::to_string(posicao + 1);
    if (ForaDoPlanoDaGrelha(&barra, true, eixo)) {
        p.Vista.EscreverMensagem(naBarra + ", " + GrelhaForaDeZ);
        return 0;
    }
    if (!Cargas(p).Distribuidas.AdicionarForca(v[2], v[3], eixo, forma, estado, &barra)) {
        p.Vista.EscreverMensagem(naBarra);
        return 0;
    }
    return 1;
}

int DadosDistribuida(const Pedido& p) {
    CCDistribuida& c = Distribuida(p);
    if (p.Leitura()) {
        const float v[6] = {static_cast<float>(c.Barra ? c.Barra->Numero : -1),
                            static_cast<float>(c.Eixo),
                            static_cast<float>(c.Qi),
                            static_cast<float>(c.Qf),
                            static_cast<float>(c.Forma),
                            static_cast<float>(c.Estado)};
        for (int i = 0; i < 6; ++i)
            Escrever(p, v[i], i);
        return 1;
    }
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = Ler<float>(p, i);
    const std::int32_t numero = Truncar(v[0]), eixo = Truncar(v[1]), forma = Truncar(v[4]);
    const std::int32_t estado = Estado(p, Truncar(v[5]));
    EstadoLivre(p, c.Estado);
    EstadoLivre(p, estado);
    VerificarDistribuida(c, eixo, forma);
    // As the load form, which keeps a zero value open.
    if (CListaCDistribuidas::ValorDesprezivel(v[2], v[3], forma))
        throw ValorRecusado("uma carga distribuída de valor zero não é carga");
    // The load stays on its bar: the first value renumbers that bar.
    if (c.Barra) c.Barra->Numero = numero;
    c.Eixo = eixo;
    c.Qi = v[2];
    c.Qf = v[3];
    c.Forma = forma;
    c.Estado = estado;
    return 1;
}

// ---- Load states

// The temperature state of the options is a position too: it follows the states. The count
// of states means none.
void EstadoExcluido(CModelo& m, int estado, int numeroAntes) {
    std::int32_t& t = m.Opcoes.EstadoTemperatura;
    if (t == estado || t >= numeroAntes)
        t = m.Carregamentos.NumeroEstados();
    else if (t > estado)
        --t;
}

bool ExcluirEstado(CModelo& m, int estado) {
    const int antes = m.Carregamentos.NumeroEstados();
    if (!m.Carregamentos.ExcluirEstado(estado, &m.Combinacoes)) return false;
    EstadoExcluido(m, estado, antes);
    return true;
}

// A state takes only a name the states editor and the self-weight would take: the
// self-weight generation rewrites every load of the state of its name.
void Renomear(const Pedido& p, int estado, const std::string& nome) {
    Recusar(p.Modelo().RecusaNomeEstado(estado, nome));
    Cargas(p).RenomearEstado(estado, nome);
}

int ObterEstado(const Pedido& p) {
    CCarregamentos& c = Cargas(p);
    const std::string nome = LerTexto(p, TamanhoNomeHost);
    if (p.Indice >= 0 && p.Indice < c.NumeroEstados()) {
        Renomear(p, p.Indice, nome);
        return p.Indice;
    }
    // A name no state has makes a new state, which must be able to take it, within the most a
    // model holds.
    if (c.BuscarEstado(nome) < 0) Recusar(p.Modelo().RecusaNomeEstado(-1, nome));
    const int estado = c.ObterEstado(nome);
    if (estado < 0) throw ValorRecusado(EstadosDemais);
    return estado;
}

int RemoverVazios(const Pedido& p) {
    CModelo& m = p.Modelo();
    CCarregamentos& c = m.Carregamentos;
    // A locked state is the program's to keep, as the states editor keeps it.
    for (int estado = c.NumeroEstados() - 1; estado >= 0 && c.NumeroEstados() > 1; --estado)
        if (!c.EstadoTravado(estado) && !c.Concentradas.ContarNoEstado(estado) &&
            !c.Distribuidas.ContarNoEstado(estado))
            ExcluirEstado(m, estado);
    return 1;
}

int NomeEstado(const Pedido& p) {
    CCarregamentos& c = Cargas(p);
    const int estado = Estado(p, p.Indice);
    if (p.Leitura()) {
        EscreverTexto(p, c.NomeEstado(estado), TamanhoNomeHost);
    } else {
        Renomear(p, estado, LerTexto(p, TamanhoNomeHost));
    }
    return 1;
}

int BuscarEstado(const Pedido& p) {
    const std::int32_t estado = Cargas(p).BuscarEstado(LerTexto(p, TamanhoNomeHost));
    return Valor(p, estado);
}

int MoverEstado(const Pedido& p) {
    CModelo& m = p.Modelo();
    const int de = Estado(p, p.Indice);
    const int para = Estado(p, Ler<std::int32_t>(p));
    m.Carregamentos.MoverEstado(de, para, &m.Combinacoes);
    std::int32_t& t = m.Opcoes.EstadoTemperatura;
    if (t == de)
        t = para;
    else if (de < para && t > de && t <= para)
        --t;
    else if (de > para && t >= para && t < de)
        ++t;
    return 1;
}

int TrocarCargas(const Pedido& p) {
    const int a = Estado(p, p.Indice);
    const int b = Estado(p, Ler<std::int32_t>(p));
    if (a != b) {
        EstadoLivre(p, a);
        EstadoLivre(p, b);
    }
    Cargas(p).TrocarCargasEstados(a, b);
    return 1;
}

int ExcluirEstadoOperacao(const Pedido& p) {
    CModelo& m = p.Modelo();
    const int estado = Estado(p, p.Indice);
    EstadoLivre(p, estado);
    // The model keeps at least one state.
    if (m.Carregamentos.NumeroEstados() <= 1 || !ExcluirEstado(m, estado)) return 0;
    p.Vista.ModeloAlterado(1);
    return 1;
}

constexpr Operacao Tabela[] = {
    {OP_CARGA_FORCAS, [](const Pedido& p) { return Tres(p, Concentrada(p).F); }},
    {OP_CARGA_MOMENTOS, [](const Pedido& p) { return Tres(p, Concentrada(p).M); }},
    {OP_CARGA_NO, &NoDaCarga},
    {OP_CARGA_ESTADO, [](const Pedido& p) { return EstadoDaCarga(p, Concentrada(p)); }},
    {OP_CARGA_ADICIONAR, &AdicionarConcentrada},
    {OP_CARGAS_CONSOLIDAR,
     [](const Pedido& p) {
         // The plug-in's own request runs now: it knows the positions it then holds.
         CListaCConcentradas& c = Cargas(p).Concentradas;
         const bool manter = std::exchange(c.ManterPosicoes, false);
         c.Consolidar();
         c.ManterPosicoes = manter;
         return 1;
     }},
    {OP_CARGA_PRIMEIRA_DO_NO, &PrimeiraDoNo},
    {OP_CARGA_SELECIONADA, [](const Pedido& p) { return Chave(p, Concentrada(p).Selecionado); }},
    {OP_DISTRIBUIDA_EIXO, &EixoDistribuida},
    {OP_DISTRIBUIDA_BARRA, &BarraDaCarga},
    {OP_DISTRIBUIDA_ESTADO, [](const Pedido& p) { return EstadoDaCarga(p, Distribuida(p)); }},
    {OP_DISTRIBUIDA_ADICIONAR, &AdicionarDistribuida},
    {OP_DISTRIBUIDA_DADOS, &DadosDistribuida},
    {OP_DISTRIBUIDA_SELECIONADA, [](const Pedido& p) { return Chave(p, Distribuida(p).Selecionado); }},
    {OP_ESTADO_OBTER, &ObterEstado},
    {OP_ESTADOS_REMOVER_VAZIOS, &RemoverVazios},
    {OP_NOME_ESTADO, &NomeEstado},
    {OP_ESTADO_BUSCAR, &BuscarEstado},
    {OP_ESTADO_MOVER, &MoverEstado},
    {OP_ESTADO_TROCAR_CARGAS, &TrocarCargas},
    {OP_ESTADO_EXCLUIR, &ExcluirEstadoOperacao},
};

} // namespace

int OperacaoCarga(const Pedido& p) {
    // Category 3 has no operations.
    if (((p.Codigo >> 16) & 0xF) != 4) return 0;
    return Despachar(Tabela, p);
}

} // namespace operacoes
