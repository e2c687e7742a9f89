// Category 5: model-wide data: counts, options, report texts, units, combinations, the
// analysis folder and the profiles library's services on a caller's record.
#include "C_OperacoesHost.h"

#include <cstring>
#include <string>

#include "BibliotecaPerfis.h"
#include "C_Exibir.h"
#include "U_unidades.h"

namespace operacoes {

namespace {

// Executar answers a refusal before any handler runs when Vista.Modelo is null, so the handlers
// use this reference without testing it.
CModelo& M(const Pedido& p) {
    return p.Modelo();
}
// A count into the buffer; the answer is the count itself.
int Contagem(const Pedido& p, int n) {
    // The write comes first: with no buffer it throws Recusa, and the count is never given as the
    // answer. Valor differs in answering 1 and leaving the number in the buffer only.
    Escrever<std::int32_t>(p, n);
    return n;
}
// Takes p.Indice as a state position and checks it before a list is asked to count: with 3 states,
// 0 to 2 pass and 3 throws ForaDaLista.
int Estado(const Pedido& p) {
    if (p.Indice < 0 || p.Indice >= M(p).Carregamentos.NumeroEstados()) throw ForaDaLista();
    return p.Indice;
}
// One int32 per state, in state order.
int PorEstado(const Pedido& p, const CListaCargas& lista) {
    const int n = M(p).Carregamentos.NumeroEstados();
    // The caller's buffer must have room for NumeroEstados() values; state 2 lands at byte 8. With
    // no states nothing is written and the answer is still 1.
    for (int i = 0; i < n; ++i)
        Escrever<std::int32_t>(p, lista.ContarNoEstado(i), i);
    return 1;
}

// Both units are kept outside the model and shared: Buscar in the node operations takes its
// tolerance from the length unit, and DimensionarRegistro passes both to the profiles library.
int Unidades(const Pedido& p) {
    if (p.Leitura()) {
        Escrever<std::int32_t>(p, UnidadeComprimentoAtual, 0);
        Escrever<std::int32_t>(p, UnidadeForcaAtual, 1);
        return 1;
    }
    // Only the low 16 bits of each int32 count, so 0x00010002 is taken as 2. The mask also rules
    // out negatives: -1 becomes 65535 and fails the upper limit, which is why the length needs no
    // lower test.
    const std::int32_t comprimento = Ler<std::int32_t>(p, 0) & 0xFFFF, forca = Ler<std::int32_t>(p, 1) & 0xFFFF;
    // Only the units the program works in: m, cm, mm and kgf, kN, tf.
    if (comprimento > UNID_MM)
        throw ValorRecusado("a unidade de comprimento " + std::to_string(comprimento) + " não existe");
    if (forca < UNID_KGF || forca > UNID_TF)
        throw ValorRecusado("a unidade de força " + std::to_string(forca) + " não existe");
    // Stored only after both checks, so a refused force unit leaves the length unit as it was. The
    // mask and the limits keep both values within int16.
    UnidadeComprimentoAtual = static_cast<std::int16_t>(comprimento);
    UnidadeForcaAtual = static_cast<std::int16_t>(forca);
    return 1;
}

int CasasDecimais(const Pedido& p) {
    if (p.Leitura()) return Valor<std::int32_t>(p, M(p).GetCasasDecimais());
    // The places the preferences offer.
    const std::int32_t casas = Ler<std::int32_t>(p);
    // A value passes only if CasasDecimaisValidas gives it back unchanged; anything else is
    // refused rather than quietly adjusted.
    if (casas != CasasDecimaisValidas(casas))
        throw ValorRecusado("as casas decimais do relatório vão de 0 a 4");
    M(p).SetCasasDecimais(casas);
    return 1;
}

// The wind's dynamic pressure pushes on a face: none is below zero.
int PressaoDinamica(const Pedido& p) {
    // The buffer carries a float32 in both directions, whatever the type of the model's field.
    if (p.Leitura()) return Valor(p, static_cast<float>(M(p).PressaoDinamica));
    const float q = Ler<float>(p);
    // Zero is accepted. NaN and infinity do not get this far, since Ler refuses them.
    if (q < 0) throw ValorRecusado("a pressão dinâmica do vento não pode ser negativa");
    M(p).PressaoDinamica = q;
    return 1;
}

// The analysis module writes back only its own section switches, a text ending in its zero;
// the bytes past it are the design report's switches and must stay as the user left them.
int TextoRelatorio(const Pedido& p) {
    if (p.Leitura()) return CampoTexto(p, M(p).TextoRelatorio, TamanhoTextoModeloHost);
    char* campo = M(p).TextoRelatorio;
    const std::string texto = LerTexto(p, TamanhoTextoModeloHost);
    // Copied by hand because the write side of CampoTexto clears the whole field first, which
    // would wipe the bytes after the text. LerTexto returns at most TamanhoTextoModeloHost - 1
    // characters, so the closing zero falls at that offset at the latest.
    std::memcpy(campo, texto.data(), texto.size());
    campo[texto.size()] = '\0';
    return 1;
}

// The self-weight state is named and switched as Preferências does it: while it is
// generated, a new name renames its state (a name another state has is refused: its loads would
// become self-weight, counted twice where it is combined), and switching it on adds and locks
// its state.
int NomePesoProprio(const Pedido& p) {
    CModelo& m = M(p);
    if (p.Leitura()) return CampoTexto(p, m.NomeEstadoPesoProprio, TamanhoNomeHost);
    const std::string nome = LerTexto(p, TamanhoNomeHost);
    // The name is checked whether or not the self-weight is being generated, and before anything
    // changes.
    Recusar(m.RecusaNomePesoProprio(nome));
    // While generation is off there is no state to rename: only the stored name changes, and
    // AtualizarPesoProprio uses it when it is switched on.
    if (!m.Opcoes.AtualizarPesoProprio) {
        m.NomeEstadoPesoProprio = nome;
        return 1;
    }
    if (!m.DefinirEstadoPesoProprio(nome, true)) throw ValorRecusado(EstadosDemais);
    return 1;
}

// Only the read goes through Chave. A write must not set the flag alone, because the self-weight
// state has to follow it, so it goes through DefinirEstadoPesoProprio.
int AtualizarPesoProprio(const Pedido& p) {
    CModelo& m = M(p);
    if (p.Leitura()) return Chave(p, m.Opcoes.AtualizarPesoProprio);
    const bool ligar = Ler<std::int32_t>(p) != 0;
    // The stored name is checked again only when switching on; switching off is not held back by a
    // name that has come to clash.
    if (ligar) Recusar(m.RecusaNomePesoProprio(m.NomeEstadoPesoProprio));
    if (!m.DefinirEstadoPesoProprio(m.NomeEstadoPesoProprio, ligar)) throw ValorRecusado(EstadosDemais);
    return 1;
}

// As Preferências takes it: at most 35 degrees.
int AnguloFolga(const Pedido& p) {
    // The buffer holds a double here although the option is kept as a float; the caller must
    // provide 8 bytes.
    if (p.Leitura()) return Valor(p, static_cast<double>(M(p).Opcoes.AnguloFolgaCombinadas));
    const double angulo = Ler<double>(p);
    // The maximum itself is accepted. The test is made on the double, before it is narrowed to
    // float.
    if (angulo > AnguloFolgaMaximo) throw ValorRecusado(MensagemAnguloFolgaMaximo);
    M(p).Opcoes.AnguloFolgaCombinadas = static_cast<float>(angulo);
    return 1;
}

// The one buffer is both input and output whatever the direction: the text in it is read first,
// then replaced by the library's answer.
int Miniatura(const Pedido& p) {
    const std::string entrada = LerTexto(p, TamanhoMiniaturaHost);
    const plat::Biblioteca& perfis = M(p).ModuloPerfis;
    // The symbol is looked up only in a loaded library, so a null function covers both a library
    // that is not loaded and one that lacks the entry.
    auto funcao = perfis.Carregada()
                      ? reinterpret_cast<FuncaoBwGetImagemMiniatura>(perfis.Simbolo(NomeBwGetImagemMiniatura))
                      : nullptr;
    if (!funcao) {
        // Nothing ran: the text is empty and the answer says so.
        p.Vista.EscreverMensagem("** 'pfBwGetImagemMiniatura' não esta carregada.");
        // Clears the caller's own input text, which would otherwise still be there and could pass
        // for a result.
        EscreverTexto(p, "", TamanhoMiniaturaHost);
        return 0;
    }
    // Zero-filled so that the result is an empty text if the function writes nothing.
    char saida[TamanhoMiniaturaHost] = {};
    funcao(entrada.c_str(), saida);
    // EscreverTexto measures this array up to its zero, so the last byte is forced to zero in case
    // the library filled all of it.
    saida[TamanhoMiniaturaHost - 1] = '\0';
    EscreverTexto(p, saida, TamanhoMiniaturaHost);
    return 1;
}

// A write replaces only the stored name; no file is touched here.
int NomeArquivo(const Pedido& p) {
    return CampoTexto(p, M(p).NomeArquivo, TamanhoCaminhoHost);
}

// A read can change the model too: an index for which no combination is found falls through to the
// append. The new name takes the count plus one, so a model with 3 combinations gains "Combinação
// 4".
int Combinacao(const Pedido& p) {
    CModelo& m = M(p);
    S_Combinacao* c = p.Leitura() ? m.Combinacao(p.Indice) : nullptr;
    // Outside the list, and always on a write, a new combination is appended.
    if (!c) c = m.AdicionarCombinacao("Combinação " + std::to_string(m.Combinacoes.Count() + 1));
    // The caller receives the address of the combination, not a copy, so what it changes through
    // it does not pass the checks of this service.
    EscreverEndereco(p, c);
    return 1;
}

int PastaAnalise(const Pedido& p) {
    // The folder the analysis run exports to (a second view has its own).
    EscreverTexto(p, p.Vista.PastaWorkSpaceVista() + "Analise", TamanhoCaminhoHost);
    return 1;
}

// Answers three float32 in the order x, y, z, whatever the direction; the buffer needs 12 bytes.
int MinimoCoordenadas(const Pedido& p) {
    float x = 0, y = 0, z = 0;
    p.Vista.MinimoCoordenadas(x, y, z);
    Escrever(p, x, 0);
    Escrever(p, y, 1);
    Escrever(p, z, 2);
    return 1;
}

// The record takes the design fields of a new bar and the profiles library designs it alone.
int DimensionarRegistro(const Pedido& p) {
    const plat::Biblioteca& perfis = M(p).ModuloPerfis;
    auto dimensionar = perfis.Carregada()
                           ? reinterpret_cast<FuncaoBwDimensionar>(perfis.Simbolo(NomeBwDimensionar))
                           : nullptr;
    // Answers 0 before the buffer is touched and, unlike Miniatura, without a message line.
    if (!dimensionar) return 0;
    // The library works on this local copy, and the caller's record is replaced only after the
    // call. Ler's test for finite numbers applies to plain floating types, so the members of the
    // record are not tested.
    S_DadosDimensionamento d = Ler<S_DadosDimensionamento>(p);
    // From here to the call, whatever the caller left in these fields is overwritten; the fields
    // not named keep the caller's values and are what the library receives from it.
    d.Area = d.Iy = d.Iz = d.Ix = 1.0f;
    d.DestravadoLateral = d.DestravadoZ = d.DestravadoY = d.ComprimentoMembro = -1.0f;
    d.Cb = d.Cmy = d.Cmz = -1.0f;
    d.ResNMax = d.ResNMin = d.ResVy = d.ResVz = d.ResMy = d.ResMz = 0.0f;
    for (float& r : d.Razoes)
        r = 0.0f;
    d.MascaraRazoes = 0;
    d.GiroPerfil = 0;
    d.ProximoRegistro = 0;
    d.Esforcos = 0;
    std::memset(d.Aco, 0, sizeof d.Aco);
    std::uint8_t saidas[4] = {};
    // The four output bytes are needed by the call but not passed on: the caller gets the record
    // alone, and the answer is 1 whatever they hold.
    dimensionar(7, p.Vista.Janela, &d, UnidadeComprimentoAtual, UnidadeForcaAtual, 1.0f, 1.0f, &saidas[0],
                &saidas[1], &saidas[2], &saidas[3]);
    Escrever(p, d);
    return 1;
}

// Despachar compares the code without its direction and Id flags, so one entry serves both read
// and write and the handler tells them apart. The order of entries has no effect while codes are
// unique, and a code with no entry answers 0. Entries using Valor answer 1; those using Contagem
// answer the count itself.
constexpr Operacao Tabela[] = {
    {OP_NUM_NOS_SELECIONADOS,
     [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Geometria.Nos.ContarSelecionados()); }},
    {OP_NUM_BARRAS_SELECIONADAS,
     [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Geometria.Barras.ContarSelecionados()); }},
    {OP_NUM_CARGAS_SELECIONADAS,
     [](const Pedido& p) {
         return Valor<std::int32_t>(p, M(p).Carregamentos.Concentradas.ContarSelecionados());
     }},
    {OP_NUM_DISTRIBUIDAS_SELECIONADAS,
     [](const Pedido& p) {
         return Valor<std::int32_t>(p, M(p).Carregamentos.Distribuidas.ContarSelecionados());
     }},
    {OP_NUM_NOS, [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Geometria.Nos.Count()); }},
    {OP_NUM_BARRAS, [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Geometria.Barras.Count()); }},
    {OP_NUM_COMBINACOES, [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Combinacoes.Count()); }},
    {OP_NUMERO_LAYERS, [](const Pedido& p) { return Valor<std::int32_t>(p, M(p).Geometria.Layers.Count()); }},
    {OP_EFEITO_TEMPERATURA, [](const Pedido& p) { return Chave(p, M(p).Opcoes.EfeitoTemperatura); }},
    {OP_BETA_TEMPERATURA, [](const Pedido& p) { return Campo(p, M(p).Opcoes.BetaTemperatura); }},
    {OP_TEMPERATURA_AUXILIAR, [](const Pedido& p) { return Campo(p, M(p).Opcoes.TemperaturaAuxiliar); }},
    {OP_DELTA_T, [](const Pedido& p) { return Campo(p, M(p).Opcoes.DeltaTTemperatura); }},
    {OP_UNIDADES, &Unidades},
    {OP_NUM_ESTADOS, [](const Pedido& p) { return Contagem(p, M(p).Carregamentos.NumeroEstados()); }},
    {OP_NUM_APOIOS, [](const Pedido& p) { return Contagem(p, M(p).Geometria.Nos.ContarApoios()); }},
    {OP_DISTRIBUIDAS_POR_ESTADO,
     [](const Pedido& p) { return PorEstado(p, M(p).Carregamentos.Distribuidas); }},
    {OP_CONCENTRADAS_POR_ESTADO,
     [](const Pedido& p) { return PorEstado(p, M(p).Carregamentos.Concentradas); }},
    {OP_NUM_CONCENTRADAS,
     [](const Pedido& p) { return Contagem(p, M(p).Carregamentos.Concentradas.Count()); }},
    {OP_NUM_DISTRIBUIDAS,
     [](const Pedido& p) { return Contagem(p, M(p).Carregamentos.Distribuidas.Count()); }},
    {OP_NUM_CONCENTRADAS_ESTADO,
     [](const Pedido& p) { return Contagem(p, M(p).Carregamentos.Concentradas.ContarNoEstado(Estado(p))); }},
    {OP_NUM_DISTRIBUIDAS_ESTADO,
     [](const Pedido& p) { return Contagem(p, M(p).Carregamentos.Distribuidas.ContarNoEstado(Estado(p))); }},
    {OP_VALOR_INDEFINIDO, [](const Pedido& p) { return Valor(p, ValorIndefinido); }},
    {OP_TEXTO_RELATORIO, &TextoRelatorio},
    {OP_CASAS_DECIMAIS, &CasasDecimais},
    {OP_CABECALHO_CLIENTE,
     [](const Pedido& p) { return CampoTexto(p, M(p).Cliente, TamanhoTextoModeloHost); }},
    {OP_CABECALHO_OBRA, [](const Pedido& p) { return CampoTexto(p, M(p).Obra, TamanhoTextoModeloHost); }},
    {OP_CABECALHO_TRABALHO,
     [](const Pedido& p) { return CampoTexto(p, M(p).Trabalho, TamanhoTextoModeloHost); }},
    {OP_CABECALHO_RESPONSAVEL,
     [](const Pedido& p) { return CampoTexto(p, M(p).Responsavel, TamanhoTextoModeloHost); }},
    {OP_ATUALIZAR_MODELO,
     [](const Pedido& p) {
         // The buffer is not used, so the caller may pass none.
         M(p).Atualizar(true);
         return 1;
     }},
    {OP_PRESSAO_DINAMICA, &PressaoDinamica},
    {OP_MODELO_NUM_VIGAS_MISTAS,
     [](const Pedido& p) {
         // The int32 type argument fixes how many bytes are written: deduced from size(), it would
         // be 8 on a 64-bit build.
         return Valor<std::int32_t>(p, static_cast<std::int32_t>(M(p).Geometria.Barras.VigasMistas.size()));
     }},
    {OP_NOME_ESTADO_PESO_PROPRIO, &NomePesoProprio},
    {OP_ATUALIZAR_PESO_PROPRIO, &AtualizarPesoProprio},
    {OP_DADOS_GERACAO,
     [](const Pedido& p) {
         // Gives the address of the model's own data, in either direction of the call.
         EscreverEndereco(p, &M(p).Geometria.DadosGeracao);
         return 1;
     }},
    {OP_ANGULO_FOLGA_COMBINADAS, &AnguloFolga},
    {OP_MINIATURA_PERFIL, &Miniatura},
    {OP_NOME_ARQUIVO, &NomeArquivo},
    {OP_COMBINACAO, &Combinacao},
    {OP_APAGAR_COMBINACAO,
     [](const Pedido& p) {
         // Excluir reports whether it removed something; a false result becomes ForaDaLista, so
         // the caller does not take it for a deletion.
         if (!M(p).Combinacoes.Excluir(p.Indice)) throw ForaDaLista();
         return 1;
     }},
    {OP_ENDERECO_MODELO,
     [](const Pedido& p) {
         EscreverEndereco(p, &M(p));
         return 1;
     }},
    {OP_PASTA_ANALISE, &PastaAnalise},
    {OP_NUM_NOS_ANALISE,
     [](const Pedido& p) {
         int n = 0;
         // Each comparison adds 0 or 1, so nodes marked 0, 1 and 2 count as 2. The result can
         // therefore be lower than that of OP_NUM_NOS.
         for (CEntidade* e : M(p).Geometria.Nos)
             n += static_cast<CPonto*>(e)->MarcaAnalise != 1;
         return Valor<std::int32_t>(p, n);
     }},
    {OP_NUM_BARRAS_ANALISE,
     [](const Pedido& p) {
         int n = 0;
         // Bars of Tipo 10 are left out, so this can be lower than OP_NUM_BARRAS.
         for (CEntidade* e : M(p).Geometria.Barras)
             n += static_cast<CLinha*>(e)->Tipo != 10;
         return Valor<std::int32_t>(p, n);
     }},
    {OP_MINIMO_COORDENADAS, &MinimoCoordenadas},
    {OP_MODELO_TRELICA,
     [](const Pedido& p) {
         return Valor<std::int32_t>(p, M(p).Geometria.Barras.ApenasArticuladas() ? 1 : 0);
     }},
    {OP_DIMENSIONAR_REGISTRO, &DimensionarRegistro},
};

} // namespace

// Exceptions thrown by the handlers pass through here on purpose: Executar turns them into the
// refusal answer and its message line.
int OperacaoModelo(const Pedido& p) {
    return Despachar(Tabela, p);
}

} // namespace operacoes
