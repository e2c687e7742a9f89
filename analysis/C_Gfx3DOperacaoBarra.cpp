// Category 1: the bars, their section, material and design values, and the links between
// bars and groups and between bars and composite beams.
#include "C_OperacoesHost.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "U_TiposBarra.h"

namespace operacoes {

namespace {

CLinha& Barra(const Pedido& p) {
    return Elemento<CLinha>(p.Modelo().Geometria.Barras, p.Indice);
}
S_DadosDimensionamento& Dados(const Pedido& p) {
    return *Barra(p).Dimensionamento;
}
CPonto& NoDaBarra(const Pedido& p, bool inicial) {
    CLinha& b = Barra(p);
    CPonto* no = inicial ? b.NoInicial : b.NoFinal;
    if (!no) throw ForaDaLista();
    return *no;
}

int Layer(const Pedido& p) {
    CLinha& b = Barra(p);
    CListaLayer& layers = p.Modelo().Geometria.Layers;
    // A bar not yet on a layer counts as on the first.
    if (p.Leitura()) return Valor<std::int32_t>(p, b.Layer ? std::max(0, layers.IndexOf(b.Layer)) : 0);
    // A position outside the list names no layer (one deleted since, say): the bar stays where
    // it is rather than landing on the first.
    CLayer* layer = layers.Layer(Ler<std::int32_t>(p));
    if (!layer) throw ForaDaLista();
    b.Layer = layer;
    // In use from now on: the layer editor never frees a layer that holds bars.
    layer->Protegido = true;
    return 1;
}

int Tipo(const Pedido& p) {
    CLinha& b = Barra(p);
    if (p.Leitura()) return Valor(p, static_cast<float>(b.Tipo));
    const std::int32_t tipo = Truncar(Ler<float>(p));
    if (!TipoBarraValido(tipo))
        throw ValorRecusado("o tipo de barra " + std::to_string(tipo) + " não existe");
    b.Tipo = tipo;
    return 1;
}

int Nome(const Pedido& p) {
    CLinha& b = Barra(p);
    if (p.Leitura()) {
        EscreverTexto(p, std::string_view(b.Nome, strnlen(b.Nome, sizeof b.Nome)), TamanhoNomeBarraHost);
    } else {
        // Read past the field: a longer name would be cut, and two bars named alike up to there
        // would take one name.
        const std::string nome = LerTexto(p, TamanhoNomeHost);
        Recusar(RecusaNomeLongo(nome, TamanhoNomeBarraHost - 1));
        b.DefinirNome(nome);
    }
    return 1;
}

// A section or material value, above zero as the properties form takes it.
int Positiva(const Pedido& p, float& campo, const char* nome) {
    if (p.Leitura()) return Valor(p, campo);
    const float valor = Ler<float>(p);
    Recusar(CLinha::RecusaPropriedade(nome, valor));
    campo = valor;
    return 1;
}

int Propriedades(const Pedido& p) {
    CLinha& b = Barra(p);
    S_DadosDimensionamento& d = *b.Dimensionamento;
    if (p.Leitura()) {
        const float v[9] = {d.Area,
                            b.ModuloElasticidade,
                            d.Ix,
                            d.Iy,
                            d.Iz,
                            b.Poisson,
                            b.ModuloCisalhamento,
                            static_cast<float>(b.TemperaturaIsolada),
                            b.DeltaT};
        for (int i = 0; i < 9; ++i)
            Escrever(p, v[i], i);
        return 1;
    }
    float v[9];
    for (int i = 0; i < 9; ++i)
        v[i] = Ler<float>(p, i);
    constexpr std::pair<int, const char*> positivas[] = {{0, "A"},  {1, "E"},  {2, "Ix"},
                                                         {3, "Iy"}, {4, "Iz"}, {6, "G"}};
    for (const auto& [i, nome] : positivas)
        Recusar(CLinha::RecusaPropriedade(nome, v[i]));
    const std::int32_t temperatura = Truncar(v[7]);
    Recusar(CLinha::RecusaTemperaturaIsolada(temperatura));
    d.Area = v[0];
    b.ModuloElasticidade = v[1];
    d.Ix = v[2];
    d.Iy = v[3];
    d.Iz = v[4];
    b.Poisson = v[5];
    b.ModuloCisalhamento = v[6];
    b.TemperaturaIsolada = temperatura;
    b.DeltaT = v[8];
    return 1;
}

int Liberacoes(const Pedido& p) {
    CLinha& b = Barra(p);
    if (p.Leitura()) return Valor<std::int32_t>(p, b.PalavraLiberacoes());
    bool liberacoes[12];
    for (int i = 0; i < 12; ++i)
        liberacoes[i] = (Ler<std::int32_t>(p, i) & 0xFF) != 0;
    Recusar(b.RecusaLiberacoes(liberacoes));
    std::copy(std::begin(liberacoes), std::end(liberacoes), b.Liberacoes);
    return 1;
}

int SemiRigidez(const Pedido& p) {
    CLinha& b = Barra(p);
    if (p.Leitura()) {
        Escrever(p, b.SemiRigidezInicial, 0);
        Escrever(p, b.SemiRigidezFinal, 1);
    } else {
        const float inicial = Ler<float>(p, 0), final = Ler<float>(p, 1);
        Recusar(CLinha::RecusaSemiRigidez(inicial));
        Recusar(CLinha::RecusaSemiRigidez(final));
        b.SemiRigidezInicial = inicial;
        b.SemiRigidezFinal = final;
    }
    return 1;
}

// An unbraced length of the design record, kept with the bar's own working value.
int Comprimento(const Pedido& p, float S_DadosDimensionamento::*campo, double CLinha::*daBarra) {
    CLinha& b = Barra(p);
    if (p.Leitura()) return Valor(p, (*b.Dimensionamento).*campo);
    const float valor = Ler<float>(p);
    (*b.Dimensionamento).*campo = valor;
    b.*daBarra = valor;
    return 1;
}

int Endereco(const Pedido& p) {
    if (p.Leitura()) {
        CListaLinhas& barras = p.Modelo().Geometria.Barras;
        EscreverEndereco(p, p.PorId() ? barras.BuscarPorId(p.Indice) : &Elemento<CLinha>(barras, p.Indice));
        return 1;
    }
    CLinha& b = Barra(p);
    const std::int32_t id = Ler<std::int32_t>(p);
    RecusarIdRepetido(p.Modelo().Geometria.Barras.BuscarPorId(id), &b, id, "de outra barra");
    b.Id = id;
    return 1;
}

int Grupo(const Pedido& p) {
    if (p.Leitura()) {
        // The index is always an identity here.
        CLinha* b = p.Modelo().Geometria.Barras.BuscarPorId(p.Indice);
        if (!b) throw ForaDaLista();
        return Valor<std::int32_t>(p, b->IdGrupo);
    }
    CLinha& b = Barra(p);
    const std::int32_t id = Ler<std::int32_t>(p);
    // The model update links the bar to the group of that id and drops an id no group has:
    // such an id is refused now. Any id below 0 means none.
    if (id >= 0 && !p.Modelo().Grupos.BuscarPorId(id)) throw ForaDaLista();
    b.IdGrupo = id < 0 ? -1 : id;
    return 1;
}

CTravamentos& Travamentos(const Pedido& p) {
    return p.Modelo().Travamentos;
}

// A bar joins a composite beam; an id that no beam has makes a locked one.
int VigaMistaBarra(const Pedido& p) {
    CLinha& b = Barra(p);
    if (p.Leitura()) return Valor<std::int32_t>(p, b.IdVigaMista);
    const std::int32_t id = Ler<std::int32_t>(p);
    Recusar(CLinha::RecusaIdVigaMista(id));
    if (id < 0) {
        b.IdVigaMista = -1;
        return 1;
    }
    if (!Travamentos(p).VigaMista(id)) Travamentos(p).AdicionarVigaMista(id, true);
    b.IdVigaMista = id;
    return 1;
}

// The design forces of the beam of that id, from its construction-stage combinations: an id no
// beam has computes nothing. The analysis report asks this of every beam, with or without those
// combinations, and prints what the beam then holds.
int CalcularVigaMista(const Pedido& p) {
    CTravamentos& t = Travamentos(p);
    if (!t.VigaMista(p.Indice)) throw ForaDaLista();
    t.CalcularEsforcosVigaMista(p.Indice, -1);
    return 1;
}

int EnderecoVigaMista(const Pedido& p) {
    auto& vigas = p.Modelo().Geometria.Barras.VigasMistas;
    if (p.Indice < 0 || p.Indice >= static_cast<int>(vigas.size())) throw ForaDaLista();
    EscreverEndereco(p, vigas[p.Indice]->Dados.get());
    return 1;
}

constexpr Operacao Tabela[] = {
    {OP_BARRA_AREA, [](const Pedido& p) { return Positiva(p, Dados(p).Area, "A"); }},
    {OP_BARRA_ELASTICIDADE, [](const Pedido& p) { return Positiva(p, Barra(p).ModuloElasticidade, "E"); }},
    {OP_BARRA_IX, [](const Pedido& p) { return Positiva(p, Dados(p).Ix, "Ix"); }},
    {OP_BARRA_TIPO, &Tipo},
    {OP_BARRA_NOME, &Nome},
    {OP_BARRA_DIMENSIONAMENTO,
     [](const Pedido& p) {
         EscreverEndereco(p, Barra(p).Dimensionamento.get());
         return 1;
     }},
    {OP_BARRA_LAYER, &Layer},
    {OP_BARRA_IY, [](const Pedido& p) { return Positiva(p, Dados(p).Iy, "Iy"); }},
    {OP_BARRA_IZ, [](const Pedido& p) { return Positiva(p, Dados(p).Iz, "Iz"); }},
    {OP_BARRA_CISALHAMENTO, [](const Pedido& p) { return Positiva(p, Barra(p).ModuloCisalhamento, "G"); }},
    {OP_BARRA_DILATACAO, [](const Pedido& p) { return Campo(p, Barra(p).CoeficienteDilatacao); }},
    {OP_BARRA_PROPRIEDADES, &Propriedades},
    {OP_BARRA_LIBERACOES, &Liberacoes},
    {OP_BARRA_TEMPERATURA, [](const Pedido& p) { return Valor(p, Barra(p).TemperaturaIsolada); }},
    {OP_BARRA_DELTA_T, [](const Pedido& p) { return Valor(p, Barra(p).DeltaT); }},
    {OP_BARRA_RENUMERAR,
     [](const Pedido& p) {
         p.Modelo().Geometria.Barras.Renumerar();
         return 1;
     }},
    {OP_BARRA_RAZAO,
     [](const Pedido& p) { return Valor(p, std::max(0.0f, p.Vista.RazaoDimensionamento(Barra(p)))); }},
    {OP_BARRA_SELECIONADA, [](const Pedido& p) { return Chave(p, Barra(p).Selecionado); }},
    {OP_BARRA_AUX, [](const Pedido& p) { return Campo(p, Barra(p).Aux); }},
    {OP_BARRA_SEMIRRIGIDEZ, &SemiRigidez},
    {OP_BARRA_COMPRIMENTO,
     [](const Pedido& p) {
         return Comprimento(p, &S_DadosDimensionamento::ComprimentoMembro, &CLinha::CompDestravadoLb);
     }},
    {OP_BARRA_DESTRAVADO_LATERAL,
     [](const Pedido& p) {
         return Comprimento(p, &S_DadosDimensionamento::DestravadoLateral, &CLinha::CompDestravado1);
     }},
    {OP_BARRA_DESTRAVADO_Z,
     [](const Pedido& p) {
         return Comprimento(p, &S_DadosDimensionamento::DestravadoZ, &CLinha::CompDestravado2);
     }},
    {OP_BARRA_DESTRAVADO_Y,
     [](const Pedido& p) {
         return Comprimento(p, &S_DadosDimensionamento::DestravadoY, &CLinha::CompDestravado3);
     }},
    {OP_NO_INICIAL, [](const Pedido& p) { return Campo(p, NoDaBarra(p, true).Numero); }},
    {OP_NO_FINAL, [](const Pedido& p) { return Campo(p, NoDaBarra(p, false).Numero); }},
    {OP_BARRA, &Endereco},
    {OP_VIGA_MISTA_BARRA, &VigaMistaBarra},
    {OP_EXCLUIR_VIGAS_MISTAS_VAZIAS,
     [](const Pedido& p) {
         Travamentos(p).ExcluirVigasMistasVazias();
         return 1;
     }},
    {OP_NOVO_ID_VIGA_MISTA, [](const Pedido& p) { return Valor<std::int32_t>(p, Travamentos(p).NovoIdVigaMista()); }},
    {OP_VERIFICAR_VIGAS_MISTAS,
     [](const Pedido& p) {
         Travamentos(p).VerificarVigasMistas(false);
         return 1;
     }},
    {OP_ATUALIZAR_VIGAS_MISTAS,
     [](const Pedido& p) {
         Travamentos(p).AtualizarDados();
         return 1;
     }},
    {OP_CALCULAR_VIGA_MISTA, &CalcularVigaMista},
    {OP_VIGA_MISTA, &EnderecoVigaMista},
    {OP_NUM_VIGAS_MISTAS,
     [](const Pedido& p) {
         return Valor<std::int32_t>(p, static_cast<std::int32_t>(p.Modelo().Geometria.Barras.VigasMistas.size()));
     }},
    {OP_COMBINACAO_VIGA_MISTA,
     [](const Pedido& p) { return Valor<std::int32_t>(p, Travamentos(p).PosicaoCombinacaoVigaMista(p.Indice)); }},
    {OP_BARRA_GRUPO, &Grupo},
};

} // namespace

int OperacaoBarra(const Pedido& p) {
    return Despachar(Tabela, p);
}

} // namespace operacoes
